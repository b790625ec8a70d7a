/*
 * Animates positions, scales, rotations and alphas over time. The factories build a shared state,
 * and Start records the current value, retires any live tween of the same value and hands the
 * state to one static Runner, which owns it. A Tween handle only locks that state, so calls on a
 * finished and dropped tween do nothing. UpdateAll advances the states and writes their values;
 * elsewhere tweens are ended by setting the dead flag, and the sweep at the end of UpdateAll
 * removes them.
 */
#include "engine/ui/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiGraphic.h"

#include <algorithm>
#include <vector>

namespace zv {

enum class TweenChannel { Position, LocalPosition, Scale, Rotation, GraphicAlpha, GroupAlpha };

// The channel decides which one of object, graphic and group is set; the other two stay empty.
// Scalar channels use only x of from and to.
struct TweenState {
    TweenChannel channel = TweenChannel::Position;
    Ref<Object> object;
    Ref<UiGraphic> graphic;
    Ref<CanvasGroup> group;
    Vec3 from, to;
    float duration = 0;
    float elapsed = 0;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool dead = false;
    std::function<void()> onComplete;

    // False once the target is gone. Read and Write dereference the target unchecked, so this has
    // to hold before either is called.
    bool Alive() const {
        switch (channel) {
        case TweenChannel::GraphicAlpha: return graphic.Get() != nullptr;
        case TweenChannel::GroupAlpha: return group.Get() != nullptr;
        default: return object.Get() != nullptr;
        }
    }
    // An identity for comparing only; it is meaningful between tweens whose Value() is equal, as
    // those point at the same kind of target.
    const void* Target() const {
        switch (channel) {
        case TweenChannel::GraphicAlpha: return graphic.Get();
        case TweenChannel::GroupAlpha: return group.Get();
        default: return object.Get();
        }
    }
    // World and local moves drive the same value.
    int Value() const { return channel == TweenChannel::LocalPosition ? int(TweenChannel::Position) : int(channel); }
    // Fades target a component, so its object is looked up here; that lets KillTweensOf find them
    // too.
    const Object* Owner() const {
        if (channel == TweenChannel::GraphicAlpha) return graphic ? graphic->GetObject() : nullptr;
        if (channel == TweenChannel::GroupAlpha) return group ? group->GetObject() : nullptr;
        return object.Get();
    }

    Vec3 Read() const {
        switch (channel) {
        case TweenChannel::Position: return object->Position();
        case TweenChannel::LocalPosition: return object->LocalPosition();
        case TweenChannel::Scale: return object->LocalScale();
        case TweenChannel::Rotation: return {object->LocalRotation(), 0, 0};
        case TweenChannel::GraphicAlpha: return {graphic->Alpha(), 0, 0};
        case TweenChannel::GroupAlpha: return {group->alpha, 0, 0};
        }
        return {};
    }
    void Write(Vec3 v) const {
        switch (channel) {
        case TweenChannel::Position: object->SetPosition(v); break;
        case TweenChannel::LocalPosition: object->SetLocalPosition(v); break;
        case TweenChannel::Scale: object->SetLocalScale(v); break;
        // The lerp runs over plain numbers: going from 350 to 10 passes through 180 and does not
        // take the short way across 0.
        case TweenChannel::Rotation: object->SetLocalRotation(v.x); break;
        case TweenChannel::GraphicAlpha: graphic->SetAlpha(v.x); break;
        case TweenChannel::GroupAlpha: group->alpha = v.x; break;
        }
    }
};

namespace {

struct Runner {
    std::vector<std::shared_ptr<TweenState>> tweens;
    // True while UpdateAll walks tweens by index; the vector must not shrink during that time.
    bool updating = false;
};

Runner& R() {
    static Runner r;
    return r;
}

// The start value is read at the call, not at the first update. A fade replaced when it has
// reached 0.4 therefore continues from 0.4 without a jump. The replaced tween's completion call is
// not made.
Tween Start(std::shared_ptr<TweenState> s, Vec3 to, float seconds) {
    s->from = s->Read();
    s->to = to;
    s->duration = std::max(0.0f, seconds);
    // Marked rather than erased, since a completion call can bring us here in the middle of
    // UpdateAll.
    for (auto& t : R().tweens)
        if (!t->dead && t->Value() == s->Value() && t->Target() == s->Target()) t->dead = true;
    R().tweens.push_back(s);
    return Tween(std::move(s));
}

Tween ForObject(Object* o, TweenChannel channel, Vec3 to, float seconds, const char* what) {
    if (!o) {
        Log::Warning(std::string("Tween::") + what + " on no object");
        return {};
    }
    auto s = std::make_shared<TweenState>();
    s->channel = channel;
    s->object = Ref<Object>(o);
    return Start(std::move(s), to, seconds);
}

} // namespace

Tween Tween::Move(Object* o, Vec3 to, float seconds) { return ForObject(o, TweenChannel::Position, to, seconds, "Move"); }
Tween Tween::MoveLocal(Object* o, Vec3 to, float seconds) {
    return ForObject(o, TweenChannel::LocalPosition, to, seconds, "MoveLocal");
}
Tween Tween::Scale(Object* o, Vec3 to, float seconds) { return ForObject(o, TweenChannel::Scale, to, seconds, "Scale"); }
Tween Tween::Rotate(Object* o, float to, float seconds) {
    return ForObject(o, TweenChannel::Rotation, {to, 0, 0}, seconds, "Rotate");
}

Tween Tween::Fade(UiGraphic* g, float to, float seconds) {
    if (!g) {
        Log::Warning("Tween::Fade on no graphic");
        return {};
    }
    auto s = std::make_shared<TweenState>();
    s->channel = TweenChannel::GraphicAlpha;
    s->graphic = Ref<UiGraphic>(g);
    return Start(std::move(s), {to, 0, 0}, seconds);
}

Tween Tween::Fade(CanvasGroup* group, float to, float seconds) {
    if (!group) {
        Log::Warning("Tween::Fade on no canvas group");
        return {};
    }
    auto s = std::make_shared<TweenState>();
    s->channel = TweenChannel::GroupAlpha;
    s->group = Ref<CanvasGroup>(group);
    return Start(std::move(s), {to, 0, 0}, seconds);
}

// A canvas group is preferred over a graphic on the same object, so the fade takes the whole
// subtree along.
Tween Tween::Fade(Object* o, float to, float seconds) {
    if (o) {
        if (auto* g = o->GetComponent<CanvasGroup>()) return Fade(g, to, seconds);
        if (auto* g = o->GetComponent<UiGraphic>()) return Fade(g, to, seconds);
    }
    Log::Warning("Tween::Fade: " + (o ? o->Describe() : std::string("no object")) + " has nothing to fade");
    return {};
}

// Takes effect from the next update, and applies to the time already elapsed as well, so changing
// it midway can make the value jump.
Tween& Tween::SetEase(Ease ease) {
    if (auto s = state_.lock()) s->ease = ease;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto s = state_.lock()) s->unscaled = unscaled;
    return *this;
}

// Holds a single callback: a second call replaces the first.
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto s = state_.lock()) s->onComplete = std::move(callback);
    return *this;
}

// Leaves the value where it stands and skips the completion call.
void Tween::Kill() {
    if (auto s = state_.lock()) s->dead = true;
}

bool Tween::IsActive() const {
    auto s = state_.lock();
    return s && !s->dead && s->Alive();
}

void Tween::UpdateAll(float dt, float unscaledDt) {
    Runner& r = R();
    r.updating = true;
    // Tweens made by completion calls start next frame.
    size_t n = r.tweens.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy of the pointer, because a completion call may start a tween and make the vector
        // reallocate; it also keeps the state alive throughout.
        std::shared_ptr<TweenState> s = r.tweens[i];
        // Catches tweens killed earlier in this same pass by another's completion call.
        if (s->dead) continue;
        if (!s->Alive()) {
            s->dead = true;
            continue;
        }
        s->elapsed += s->unscaled ? unscaledDt : dt;
        // A duration of 0 fails this test at once, so such a tween jumps to its goal in its first
        // update, not inside the factory call.
        if (s->elapsed < s->duration) {
            float k = Easing::Evaluate(s->ease, s->elapsed / s->duration);
            // Unclamped so that back and elastic curves can overshoot: k = 1.1 from 0 to 100
            // writes 110.
            s->Write(Vec3::LerpUnclamped(s->from, s->to, k));
            continue;
        }
        s->Write(s->to); // exactly the goal, not a lerp that rounds near it
        // Set before the callback, which then sees this tween as inactive and can start another on
        // the same value.
        s->dead = true;
        if (s->onComplete) {
            // One failing callback is logged and the remaining tweens still get their update.
            try {
                s->onComplete();
            } catch (const std::exception& e) {
                Log::Error(std::string("a tween's completion call failed: ") + e.what());
            }
        }
    }
    r.updating = false;
    std::erase_if(r.tweens, [](const std::shared_ptr<TweenState>& s) { return s->dead; });
}

// Returns how many live tweens it stopped. Tweens on child objects are not touched, as the owner
// must match exactly.
int Tween::KillTweensOf(const Object* object) {
    int n = 0;
    for (auto& s : R().tweens)
        if (!s->dead && s->Alive() && s->Owner() == object) {
            s->dead = true;
            ++n;
        }
    return n;
}

void Tween::KillAll() {
    for (auto& s : R().tweens) s->dead = true;
    // During an update the flags are enough: clearing here would leave the loop's fixed count n
    // beyond the end of the vector.
    if (!R().updating) R().tweens.clear();
}

// Counts by state, since dead entries stay in the list until the next sweep.
int Tween::ActiveCount() {
    int n = 0;
    for (auto& s : R().tweens) n += !s->dead && s->Alive();
    return n;
}

} // namespace zv
