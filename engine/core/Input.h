#pragma once
// Touches, the mouse and the back key, sampled once per frame. Platform layers and scripts push raw
// pointer events; the frame loop turns them into a snapshot with phases. Screen coordinates are the
// logical portrait screen (1080x1920), origin at the top left, y pointing down.
#include "engine/core/Math.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerEvent { Down, Move, Up, Cancel };

class Input {
public:
    // ---- raw events from the platform or a script ----
    static void PushPointer(int fingerId, PointerEvent event, Vec2 screen);
    static void PushBackKey();
    static void Reset();

    // ---- per-frame snapshot ----
    static int TouchCount();
    // Inside a physics step this is the step's view (see Input.cpp: a Began or Ended that no step
    // has seen yet is kept for the next step).
    static Touch GetTouch(int index);
    static Vec2 MousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool BackKeyDown();

    // "Is the pointer over a UI element" is answered by the UI layer when it is present.
    static bool IsPointerOverUI(Vec2 screen);
    static void SetPointerOverUIQuery(std::function<bool(Vec2)> query);

    // Called by the frame loop.
    static void SampleFrame();
    static void AfterPhysicsSteps(int stepsRun);
    static void BeginPhysicsStep();
};

// Feeds scripted touches: one line per event, "SECONDS down|move|up X Y", seconds of game time since
// the script was started. Blank lines and lines starting with # are skipped.
class TouchScript {
public:
    struct Event {
        double time = 0;
        PointerEvent kind = PointerEvent::Down;
        Vec2 position{};
    };
    // Returns false and fills error (with the line number) on a bad line.
    bool Parse(const std::string& text, std::string* error);
    bool Load(const std::string& path, std::string* error);
    // Pushes every event due by `elapsed` seconds.
    void Feed(double elapsed);
    // Times count from an origin on the game clock: the run's start, or the start of a level
    // (the level controller restarts the script there).
    void SetOrigin(double gameTime) { origin_ = gameTime; }
    void FeedAt(double gameTime) { Feed(gameTime - origin_); }
    void Rewind() { next_ = 0; }
    // The script of this run, if any (set by the app).
    static TouchScript*& Active() {
        static TouchScript* s = nullptr;
        return s;
    }
    bool Finished() const { return next_ >= events_.size(); }
    const std::vector<Event>& Events() const { return events_; }

private:
    std::vector<Event> events_;
    size_t next_ = 0;
    double origin_ = 0;
};

} // namespace zv
