/*
 * Collects raw pointer events in a queue and turns them, once per frame, into a list of touches
 * with phases, from which the mouse state is derived. SampleFrame applies events in order but puts
 * off those that would hide a Began or an Ended, so each is seen for a frame. All state sits in
 * one static InputState that the getters read. The frame loop calls SampleFrame first, then runs
 * its physics steps, then calls AfterPhysicsSteps with their number, which keeps a Began for the
 * next step if none ran.
 */
#include "engine/core/Input.h"

#include "engine/core/Time.h"

#include <map>

namespace zv {

namespace {
struct RawEvent {
    int finger;
    PointerEvent kind;
    Vec2 pos;
};

struct Finger {
    Vec2 pos{};
    Vec2 lastPos{};
    bool down = false;
    bool wentDown = false;
    bool wentUp = false;
    bool cancelled = false;
    bool moved = false;
};

struct InputState {
    std::deque<RawEvent> queue;
    std::map<int, Finger> fingers;
    std::vector<Touch> touches; // the frame's snapshot
    bool backPending = false;
    bool backDown = false;
    Vec2 mouse{};
    bool mouseHeld = false, mouseDown = false, mouseUp = false;
    // A Began or Ended that no physics step has seen yet (frames without a step).
    bool carryBegan = false, carryEnded = false;
    bool frameBegan = false, frameEnded = false;
    std::function<bool(Vec2)> overUI;
};
InputState& S() {
    static InputState s;
    return s;
}
} // namespace

void Input::PushPointer(int fingerId, PointerEvent event, Vec2 screen) { S().queue.push_back({fingerId, event, screen}); }
void Input::PushBackKey() { S().backPending = true; }
void Input::Reset() {
    // The query is a hook installed from outside and not input state, so it survives the reset.
    auto q = std::move(S().overUI);
    S() = InputState{};
    S().overUI = std::move(q);
}

void Input::SampleFrame() {
    auto& s = S();
    for (auto& [id, f] : s.fingers) {
        f.wentDown = f.wentUp = f.cancelled = f.moved = false;
        // Movement is measured from here, so deltaPosition sums all moves of this frame.
        f.lastPos = f.pos;
    }
    // Drop fingers that ended last frame.
    for (auto it = s.fingers.begin(); it != s.fingers.end();)
        it = it->second.down ? std::next(it) : s.fingers.erase(it);
    // One down and one up inside a frame still shows as Began this frame and Ended the next.
    std::deque<RawEvent> later;
    while (!s.queue.empty()) {
        RawEvent e = s.queue.front();
        s.queue.pop_front();
        Finger& f = s.fingers[e.finger];
        switch (e.kind) {
        case PointerEvent::Down:
            // The finger has already gone up in this frame. A new Down now would overwrite the
            // Ended, so it waits for the next frame.
            if (f.wentUp) {
                later.push_back(e);
                break;
            }
            f.down = true;
            f.wentDown = true;
            f.pos = f.lastPos = e.pos;
            break;
        case PointerEvent::Move:
            if (f.wentUp) {
                later.push_back(e);
                break;
            }
            f.moved = f.moved || !(e.pos == f.pos);
            f.pos = e.pos;
            break;
        case PointerEvent::Up:
        case PointerEvent::Cancel:
            // An Up without a Down is ignored. One in the same frame as its Down is put off: the
            // next frame clears wentDown and then accepts it.
            if (!f.down || f.wentDown) {
                if (f.wentDown) later.push_back(e); // keep the Began visible for one frame
                break;
            }
            f.pos = e.pos;
            f.down = false;
            f.wentUp = true;
            f.cancelled = e.kind == PointerEvent::Cancel;
            break;
        }
        // Once one event is put off, all those behind it wait too, other fingers' included, so the
        // order of events is kept. This empties the queue and ends the loop.
        if (!later.empty()) {
            while (!s.queue.empty()) {
                later.push_back(s.queue.front());
                s.queue.pop_front();
            }
        }
    }
    s.queue = std::move(later);

    s.touches.clear();
    for (auto& [id, f] : s.fingers) {
        // Skips entries made by a Move or Up of a finger that is not down. The next frame erases
        // them.
        if (!f.down && !f.wentUp) continue;
        Touch t;
        t.fingerId = id;
        t.position = f.pos;
        t.deltaPosition = f.pos - f.lastPos;
        // wentDown and wentUp are never both set here, because the event loop puts off the second
        // of the two. A finger that went down and moved in one frame shows as Began.
        t.phase = f.wentDown ? TouchPhase::Began
                 : f.wentUp  ? (f.cancelled ? TouchPhase::Cancelled : TouchPhase::Ended)
                 : f.moved   ? TouchPhase::Moved
                             : TouchPhase::Stationary;
        s.touches.push_back(t);
    }
    // The mouse is the first finger (and the first finger is the mouse).
    bool prevHeld = s.mouseHeld;
    // The map is sorted by id, so the first touch is the one with the lowest finger id, not the
    // earliest. Without touches the mouse keeps its last position.
    if (!s.touches.empty()) {
        s.mouse = s.touches[0].position;
        s.mouseHeld = s.touches[0].phase != TouchPhase::Ended && s.touches[0].phase != TouchPhase::Cancelled;
    } else {
        s.mouseHeld = false;
    }
    s.mouseDown = !prevHeld && s.mouseHeld;
    s.mouseUp = prevHeld && !s.mouseHeld;
    s.frameBegan = !s.touches.empty() && s.touches[0].phase == TouchPhase::Began;
    s.frameEnded = !s.touches.empty() &&
                   (s.touches[0].phase == TouchPhase::Ended || s.touches[0].phase == TouchPhase::Cancelled);
    // Several presses between two samples count as one, which shows for exactly one frame.
    s.backDown = s.backPending;
    s.backPending = false;
}

void Input::BeginPhysicsStep() {}

void Input::AfterPhysicsSteps(int stepsRun) {
    auto& s = S();
    // The steps of this frame have already seen the carried phases through GetTouch, so they are
    // dropped.
    if (stepsRun > 0) {
        s.carryBegan = s.carryEnded = false;
        return;
    }
    // Nobody in physics saw this frame's Began or Ended: keep it for the next step.
    if (s.frameBegan) s.carryBegan = true;
    if (s.frameEnded) s.carryEnded = true;
}

int Input::TouchCount() { return int(S().touches.size()); }

Touch Input::GetTouch(int index) {
    auto& s = S();
    // The default Touch has phase Began, so callers should check TouchCount first.
    if (index < 0 || index >= int(s.touches.size())) return {};
    Touch t = s.touches[size_t(index)];
    if (index == 0 && Time::State().inPhysicsStep) {
        // If a finger goes down in a frame without a step and moves in the next, the step there
        // still sees Began. An Ended or Cancelled of the current frame is not hidden by it.
        if (s.carryBegan && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled)
            t.phase = TouchPhase::Began;
        else if (s.carryEnded && !s.carryBegan)
            t.phase = TouchPhase::Ended;
    }
    return t;
}

Vec2 Input::MousePosition() { return S().mouse; }
bool Input::GetMouseButton(int button) { return button == 0 && S().mouseHeld; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().mouseDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().mouseUp; }
bool Input::BackKeyDown() { return S().backDown; }

bool Input::IsPointerOverUI(Vec2 screen) { return S().overUI ? S().overUI(screen) : false; }
void Input::SetPointerOverUIQuery(std::function<bool(Vec2)> query) { S().overUI = std::move(query); }

} // namespace zv
