#pragma once
// Tweens: a value of an object eased from where it is now to a goal over a time.
//
//   zv::Tween::Move(icon, target->Position(), 0.25f).SetEase(zv::Ease::OutBack).OnComplete([] { ... });
//
// - The start value is read when the tween is made, so a new tween starts from the current value.
//   A new tween of the same value on the same target replaces the running one (which ends
//   without its completion call): "move again from where it is" just works.
// - Game time by default (frozen at time scale 0); SetUnscaled() runs on real time.
// - Default ease: OutQuad. The last step lands exactly on the goal, then OnComplete runs.
// - Tweens keep running while their object is inactive; once the object (or the faded
//   component) is destroyed the tween ends silently, without its completion call.
// The UI system advances every tween once a frame, after the animators.
#include "engine/ui/Easing.h"

#include <functional>
#include <memory>

namespace zv {

class Object;
class UiGraphic;
class CanvasGroup;
struct TweenState;

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> state) : state_(state) {}

    static Tween Move(Object* object, Vec3 worldTo, float seconds);
    static Tween MoveLocal(Object* object, Vec3 localTo, float seconds);
    static Tween Scale(Object* object, Vec3 to, float seconds);
    // Local rotation about the view axis, in degrees, turning the plain numeric way.
    static Tween Rotate(Object* object, float toDegrees, float seconds);
    static Tween Fade(UiGraphic* graphic, float toAlpha, float seconds);
    static Tween Fade(CanvasGroup* group, float toAlpha, float seconds);
    // The object's canvas group if it has one, else its first graphic.
    static Tween Fade(Object* object, float toAlpha, float seconds);

    Tween& SetEase(Ease ease);
    Tween& SetUnscaled(bool unscaled = true);
    Tween& OnComplete(std::function<void()> callback);
    // Ends it where it is, without the completion call.
    void Kill();
    bool IsActive() const;

    // ---- all tweens ----
    static void UpdateAll(float deltaTime, float unscaledDeltaTime);
    static int KillTweensOf(const Object* object);
    static void KillAll();
    static int ActiveCount();

private:
    std::weak_ptr<TweenState> state_;
};

} // namespace zv
