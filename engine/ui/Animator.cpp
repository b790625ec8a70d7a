/*
 * Runs state machines that play clips on an object and its children. UpdateAll advances each
 * listed animator once a frame; Advance alternates between taking transitions and running time up
 * to the next exit, fires the events passed on the way, and finally writes the pose. Entering a
 * state resets its time, resolves the curves' targets and bumps a serial number. Event handlers
 * and active curves may change the state, the hierarchy or the list in the middle of an update, so
 * the loops check for that after such calls.
 */
#include "engine/ui/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv {

namespace {
// Slots may be null while updating is true; UpdateAll removes them once its loop is done.
struct List {
    std::vector<Animator*> animators;
    bool updating = false;
};
List& L() {
    static List l;
    return l;
}
constexpr int kMaxStepsPerFrame = 16; // transitions and exits taken in one frame
constexpr int kMaxPassesPerFrame = 64; // loops whose events fire in one frame
} // namespace

// ---------------------------------------------------------------------------------------------
// Registration

void Animator::OnEnabled() {
    // Removing any old entry first keeps an animator from being listed, and so advanced, twice.
    Unlist();
    L().animators.push_back(this);
    // Starts over only after the object left the active hierarchy; an animator whose component
    // alone was switched off goes on with its old state and parameters.
    if (resetOnEnable_) {
        resetOnEnable_ = false;
        Rebind();
    }
}

void Animator::OnDisabled() {
    Unlist();
    // Leaving the active hierarchy (not just a disabled component) restarts it next time.
    if (!Obj().ActiveInHierarchy()) resetOnEnable_ = true;
}

Animator::~Animator() { Unlist(); }

void Animator::Unlist() {
    auto& v = L().animators;
    // During an update the slot is emptied instead of erased, so the indexes UpdateAll is walking
    // do not shift and no animator is skipped.
    if (L().updating) std::replace(v.begin(), v.end(), this, static_cast<Animator*>(nullptr));
    else std::erase(v, this);
}

void Animator::UpdateAll(float dt, float unscaledDt) {
    List& l = L();
    l.updating = true;
    // The count is taken up front, so animators enabled during this pass are appended behind it
    // and first advance in the next one. Indexing is needed because an append may reallocate the
    // vector.
    size_t n = l.animators.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = l.animators[i];
        if (!a || !a->IsActiveAndEnabled()) continue;
        a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt : dt);
    }
    l.updating = false;
    std::erase(l.animators, nullptr);
}

bool Animator::Moving() const {
    if (!controller) return false;
    if (controller.get() != bound_) return true; // rebinds at the next advance
    const AnimState* s = State();
    // The negated comparisons also treat a NaN speed as standing still.
    if (!s || !(speed > 0) || !(s->speed > 0)) return false;
    if (updateMode == AnimatorUpdateMode::Normal && !(Time::TimeScale() > 0)) return false;
    if (s->clip && s->clip->loop && s->clip->length > 0) return true;
    // A clip that has ended still counts as moving while an exit-time transition lies ahead;
    // NextExit gives infinity when there is none.
    return stateTime_ < Length() || std::isfinite(NextExit());
}

bool Animator::AnyMoving() {
    for (const Animator* a : L().animators)
        if (a && a->IsActiveAndEnabled() && a->Moving()) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Parameters

void Animator::SetController(AnimatorControllerRef c) {
    // Rebinds even when given the same controller, so the call also resets the parameters and
    // restarts at the entry state.
    controller = std::move(c);
    Rebind();
}

// Setters are silently ignored while this is false. When it is true, Rebind has filled one value
// per parameter of this controller, which is why the setters index values_ without a range check;
// the getters skip this test and check the size themselves.
bool Animator::CanSet() const {
    return GetObject() && Obj().ActiveInHierarchy() && controller && controller.get() == bound_;
}

int Animator::Param(const std::string& name, const char* what) const {
    int i = controller ? controller->FindParam(name) : -1;
    if (i < 0 && controller)
        Log::Warning(std::string("Animator.") + what + ": no parameter \"" + name + "\" on " + Obj().Describe());
    return i;
}

void Animator::SetTrigger(const std::string& name) {
    if (!CanSet()) return;
    // The trigger stays set until a transition that tests it is taken, ResetTrigger clears it, or
    // a rebind restores the defaults.
    if (int i = Param(name, "SetTrigger"); i >= 0) values_[size_t(i)] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    if (!CanSet()) return;
    if (int i = Param(name, "ResetTrigger"); i >= 0) values_[size_t(i)] = 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (!CanSet()) return;
    if (int i = Param(name, "SetBool"); i >= 0) values_[size_t(i)] = value ? 1.0f : 0.0f;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (!CanSet()) return;
    if (int i = Param(name, "SetInteger"); i >= 0) values_[size_t(i)] = float(value);
}

void Animator::SetFloat(const std::string& name, float value) {
    if (!CanSet()) return;
    if (int i = Param(name, "SetFloat"); i >= 0) values_[size_t(i)] = value;
}

bool Animator::GetBool(const std::string& name) const {
    int i = Param(name, "GetBool");
    return i >= 0 && size_t(i) < values_.size() && values_[size_t(i)] != 0;
}

int Animator::GetInteger(const std::string& name) const {
    int i = Param(name, "GetInteger");
    // Rounds to the nearest integer with halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return i >= 0 && size_t(i) < values_.size() ? int(std::lround(values_[size_t(i)])) : 0;
}

float Animator::GetFloat(const std::string& name) const {
    int i = Param(name, "GetFloat");
    return i >= 0 && size_t(i) < values_.size() ? values_[size_t(i)] : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// States

const AnimState* Animator::State() const {
    if (!controller || state_ < 0 || state_ >= int(controller->states.size())) return nullptr;
    return &controller->states[size_t(state_)];
}

float Animator::Length() const {
    const AnimState* s = State();
    return s && s->clip ? s->clip->length : 0.0f;
}

float Animator::NormalizedTime() const {
    float len = Length();
    // State time is not wrapped for loops, so 5 seconds into a clip of length 2 gives 2.5. A state
    // without a clip, or with one of no length, reads as finished.
    return len > 0 ? stateTime_ / len : 1.0f;
}

std::string Animator::CurrentStateName() const {
    const AnimState* s = State();
    return s ? s->name : std::string();
}

// Values are filled before Enter, so the entry state starts with the defaults in place. Without a
// controller everything is left empty and the state is -1.
void Animator::Rebind() {
    bound_ = controller.get();
    values_.clear();
    state_ = -1;
    bindings_.clear();
    if (!controller) return;
    for (auto& p : controller->parameters) values_.push_back(p.defaultValue);
    Enter(controller->entry);
}

void Animator::Play(const std::string& name) {
    int s = controller ? controller->FindState(name) : -1;
    if (s < 0) {
        Log::Warning("Animator.Play: no state \"" + name + "\" on " + (GetObject() ? Obj().Describe() : "?"));
        return;
    }
    Enter(s);
}

void Animator::Enter(int state) {
    state_ = state;
    stateTime_ = 0;
    eventCursor_ = -1; // events at time 0 fire on the first advance
    // Lets FireEvent notice that a handler entered a state, even the same one again, which the
    // state index could not show.
    ++serial_;
    Bind();
}

// Targets are looked up once per state entry, so an object added or renamed later is not picked up
// until a state is entered again.
void Animator::Bind() {
    bindings_.clear();
    const AnimState* s = State();
    if (!s || !s->clip || !GetObject()) return;
    for (auto& c : s->clip->curves) {
        Binding b;
        Object* o = Obj().FindPath(c.path);
        if (!o) Log::Warning("animation path \"" + c.path + "\" not found below " + Obj().Describe());
        b.object = Ref<Object>(o);
        if (o) {
            b.rect = Ref<UiRect>(o->GetComponent<UiRect>());
            b.graphic = Ref<UiGraphic>(o->GetComponent<UiGraphic>());
            b.group = Ref<CanvasGroup>(o->GetComponent<CanvasGroup>());
            b.image = Ref<Image>(o->GetComponent<Image>());
        }
        // Pushed even when the target was not found, because ApplyPose pairs bindings with curves
        // by index.
        bindings_.push_back(std::move(b));
    }
}

// All conditions must hold, so a transition without conditions passes. A parameter index outside
// the values reads as 0.
bool Animator::ConditionsHold(const AnimTransition& t) const {
    for (auto& c : t.conditions) {
        float v = size_t(c.param) < values_.size() ? values_[size_t(c.param)] : 0.0f;
        bool ok = false;
        switch (c.mode) {
        case AnimConditionMode::If: ok = v != 0; break;
        case AnimConditionMode::IfNot: ok = v == 0; break;
        case AnimConditionMode::Greater: ok = v > c.threshold; break;
        case AnimConditionMode::Less: ok = v < c.threshold; break;
        case AnimConditionMode::Equals: ok = v == c.threshold; break;
        case AnimConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

const AnimTransition* Animator::PickTransition() const {
    for (auto& t : controller->transitions) {
        // A negative from means any state, except that such a transition does not re-enter its own
        // target. A transition from state 2 to state 2 is allowed. The first match in the
        // controller's order wins.
        if (t.from >= 0 ? t.from != state_ : t.to == state_) continue;
        if (t.hasExitTime && stateTime_ < ExitAt(t)) continue;
        if (ConditionsHold(t)) return &t;
    }
    return nullptr;
}

// The next moment ahead at which an exit-time transition of this state could be taken.
float Animator::NextExit() const {
    float next = std::numeric_limits<float>::infinity();
    for (auto& t : controller->transitions) {
        if (!t.hasExitTime || (t.from >= 0 ? t.from != state_ : t.to == state_)) continue;
        float at = ExitAt(t);
        // Only exits strictly ahead count; those already reached are PickTransition's concern.
        // Conditions are judged with the current parameter values.
        if (at > stateTime_ && ConditionsHold(t)) next = std::min(next, at);
    }
    return next;
}

void Animator::Take(const AnimTransition& t) {
    ApplyPose(); // the state's last pose, so a frame that leaves it early still ends it properly
    // Uses up only the triggers this transition tests; other triggers stay set, and bools and
    // numbers keep their values.
    for (auto& c : t.conditions)
        if (controller->parameters[size_t(c.param)].type == AnimParamType::Trigger) values_[size_t(c.param)] = 0;
    Enter(t.to);
}

// ---------------------------------------------------------------------------------------------
// Time

void Animator::Advance(float dt) {
    if (controller.get() != bound_) Rebind();
    if (!controller || !State()) return;
    // A negative speed counts as zero, so time does not run backwards. Transitions are still
    // checked when no time passes.
    float remaining = std::max(0.0f, dt * speed);
    // The cap ends cycles of transitions that hold without any time passing; time left over at
    // that point is dropped.
    for (int step = 0; step < kMaxStepsPerFrame; ++step) {
        if (const AnimTransition* t = PickTransition()) {
            Take(*t);
            // The pose applied in Take can switch this object off through an active curve.
            if (!IsActiveAndEnabled()) return;
            continue;
        }
        float rate = State()->speed;
        // Comes after the transition check, so a transition that became due at the time just
        // reached is still taken this frame.
        if (remaining <= 0 || rate <= 0) break;
        float goal = stateTime_ + remaining * rate;
        float exit = NextExit();
        float to = std::min(goal, exit);
        // Time beyond the exit is carried into the next state. At state time 0.4 with rate 2 and
        // 0.5 s remaining the goal is 1.4; an exit at 1.0 leaves (1.4 - 1.0) / 2 = 0.2 s.
        remaining = to < goal ? (goal - to) / rate : 0.0f;
        if (!RunTo(to)) return; // an event changed the state or closed the object
    }
    ApplyPose();
}

bool Animator::RunTo(float to) {
    // Set before any event fires, so handlers already see the time being run to.
    stateTime_ = to;
    const AnimState* s = State();
    const AnimationClip* clip = s ? s->clip.get() : nullptr;
    if (!clip || clip->events.empty()) {
        eventCursor_ = to;
        return true;
    }
    const float len = clip->length;
    const bool loops = clip->loop && len > 0;
    // Walks each pass of the loop from the cursor to the new time. With length 1, cursor 0.9 and
    // to = 2.3, passes 0 to 2 are tried, and an event at 0.5 fires once, at 1.5.
    int first = loops && eventCursor_ > 0 ? int(std::floor(eventCursor_ / len)) : 0;
    int last = loops ? int(std::floor(to / len)) : 0;
    // After a very long frame only the latest passes fire: with last = 100, those before 36 are
    // skipped.
    first = std::max(first, last - kMaxPassesPerFrame);
    for (int pass = first; pass <= last; ++pass)
        for (auto& e : clip->events) {
            float at = float(pass) * len + e.time;
            if (at <= eventCursor_ || at > to) continue;
            // Moved before the call, so an event whose handler stops the run does not fire again
            // on the next advance. If the handler entered another state, returning at once leaves
            // that state's fresh cursor alone.
            eventCursor_ = at;
            if (!FireEvent(e)) return false;
        }
    eventCursor_ = to;
    return true;
}

bool Animator::FireEvent(const AnimEvent& e) {
    unsigned serial = serial_;
    Object& o = Obj();
    bool received = false;
    // Calls may add or remove components: walk a snapshot, skipping the removed.
    std::vector<Ref<Component>> targets;
    for (auto& c : o.Components())
        if (c->Type() && c->Type()->FindMethod(e.method)) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.Get();
        if (!c || c->IsDestroyRequested()) continue;
        Arg arg = e.arg;
        const MethodInfo* m = c->Type()->FindMethod(e.method);
        // A string argument is taken as a path from this object when the method expects an object.
        if (m->kind == MethodInfo::ArgKind::Object && std::holds_alternative<std::string>(arg))
            arg = Ref<Object>(o.FindPath(std::get<std::string>(arg)));
        // The call stands left of the || so that each receiver is called even after an earlier one
        // has answered.
        received = Registry::Get().Call(c, e.method, arg) || received;
        // Once a handler changes the state or disables the animator, the remaining receivers are
        // not called.
        if (serial != serial_ || !IsActiveAndEnabled()) return false;
    }
    if (!received) Log::Warning("animation event \"" + e.method + "\" has no receiver on " + o.Describe());
    return serial == serial_ && IsActiveAndEnabled();
}

void Animator::ApplyPose() {
    const AnimState* s = State();
    if (!s || !s->clip) return;
    const AnimationClip& clip = *s->clip;
    // A looping clip wraps, so time 5 with length 2 samples at 1; any other clip holds its pose at
    // the end.
    float t = clip.loop && clip.length > 0 ? std::fmod(stateTime_, clip.length) : std::min(stateTime_, clip.length);
    for (size_t i = 0; i < clip.curves.size() && i < bindings_.size(); ++i) {
        const AnimCurve& c = clip.curves[i];
        const Binding& b = bindings_[i];
        Object* o = b.object.Get();
        if (!o) continue;
        float v[4];
        c.Sample(t, v);
        switch (c.property) {
        case AnimProperty::Position: {
            Vec3 p = o->LocalPosition();
            // With two numbers per key the object's own z is written back, so the curve leaves
            // depth unchanged.
            o->SetLocalPosition({v[0], v[1], c.dims == 3 ? v[2] : p.z});
            break;
        }
        case AnimProperty::AnchoredPosition:
            if (UiRect* r = b.rect.Get()) r->SetAnchoredPosition({v[0], v[1]});
            else o->SetLocalPosition({v[0], v[1], o->LocalPosition().z});
            break;
        case AnimProperty::Scale: {
            Vec3 sc = o->LocalScale();
            o->SetLocalScale({v[0], v[1], c.dims == 3 ? v[2] : sc.z});
            break;
        }
        case AnimProperty::Rotation: o->SetLocalRotation(v[0]); break;
        case AnimProperty::Alpha:
            if (CanvasGroup* g = b.group.Get()) g->alpha = v[0];
            else if (UiGraphic* g2 = b.graphic.Get()) g2->SetAlpha(v[0]);
            break;
        case AnimProperty::Color:
            if (UiGraphic* g = b.graphic.Get()) g->SetColor({v[0], v[1], v[2], v[3]});
            break;
        case AnimProperty::Active:
            // Calls SetActive only on a real change, not on each frame the curve is applied.
            if (o->ActiveSelf() != (v[0] != 0)) o->SetActive(v[0] != 0);
            break;
        case AnimProperty::Sprite:
            // KeyAt needs at least one key, hence the check. It gets the wrapped time, so sprites
            // repeat with the loop.
            if (Image* img = b.image.Get(); img && !c.keys.empty()) img->sprite = c.KeyAt(t).text;
            break;
        }
    }
}

} // namespace zv
