#pragma once
// Plays an AnimatorController on its object: the current state's clip poses the object and its
// children, transitions move between states, and animation events call methods by name.
//
// - Triggers stay set until a transition that tests them is taken. Setting any parameter while
//   the object is inactive does nothing (reactivation resets them anyway).
// - Each event fires exactly once per pass through its clip, in time order, also when one frame
//   jumps past it (or past several loops). It calls the method on every component of the
//   animator's object that has it; a string argument reaches an object-taking method as a path
//   below that object. An event may close the object; the animator stops there.
// - Transitions with an exit time are taken at that exact moment and the rest of the frame's
//   time carries into the next state; a state's final pose is applied before it is left.
// - updateMode: Normal runs on game time (frozen at time scale 0), UnscaledTime on real time,
//   for panels that open or close while the game is paused.
// - Disabling the component freezes it where it is. Deactivating its object resets it: on
//   reactivation it starts at the entry state with every parameter back to its default.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/AnimatorController.h"

#include <string>
#include <vector>

namespace zv {

class UiRect;
class UiGraphic;
class CanvasGroup;
class Image;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

template <>
struct EnumNames<AnimatorUpdateMode> {
    static std::vector<const char*> Names() { return {"Normal", "UnscaledTime"}; }
};

class Animator : public Component {
public:
    AnimatorControllerRef controller;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;

    // Also fine: assigning the field; the animator rebinds before it next advances.
    void SetController(AnimatorControllerRef c);

    // ---- parameters (unknown names are logged and ignored) ----
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    bool GetBool(const std::string& name) const; // also reads whether a trigger is set
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;

    // ---- state ----
    // Jumps to a state now, at its start.
    void Play(const std::string& state);
    // Back to the entry state with default parameters.
    void Rebind();
    std::string CurrentStateName() const;
    bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
    float StateTime() const { return stateTime_; }
    float NormalizedTime() const;

    // Advances by dt seconds of its own time (the UI system calls it with the time of its mode).
    void Advance(float dt);
    // Every enabled animator with an active object, by its mode.
    static void UpdateAll(float deltaTime, float unscaledDeltaTime);
    // Whether advancing it can still change something: a loop, a clip not yet at its end, or a
    // transition on exit time still to come; never at speed 0 (held) or on a frozen clock.
    bool Moving() const;
    // Whether any enabled animator with an active object is moving.
    static bool AnyMoving();

    void OnEnabled() override;
    void OnDisabled() override;
    ~Animator() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("controller", &Animator::controller)
            .Field("updateMode", &Animator::updateMode)
            .Field("speed", &Animator::speed)
            .Method("SetTrigger", &Animator::SetTrigger)
            .Method("ResetTrigger", &Animator::ResetTrigger)
            .Method("Play", &Animator::Play)
            .Method("Rebind", &Animator::Rebind);
    }

private:
    struct Binding {
        Ref<Object> object;
        Ref<UiRect> rect;
        Ref<UiGraphic> graphic;
        Ref<CanvasGroup> group;
        Ref<Image> image;
    };

    const AnimatorController* bound_ = nullptr; // the controller values_ and state_ belong to
    std::vector<float> values_;
    std::vector<Binding> bindings_;
    int state_ = -1;
    float stateTime_ = 0;
    float eventCursor_ = -1; // state time up to which events have fired
    unsigned serial_ = 0;    // bumped on every state entry
    bool resetOnEnable_ = true;

    const AnimState* State() const;
    float Length() const;
    float ExitAt(const AnimTransition& t) const { return t.exitTime * Length(); }
    bool ConditionsHold(const AnimTransition& t) const;
    const AnimTransition* PickTransition() const;
    float NextExit() const;
    void Take(const AnimTransition& t);
    void Enter(int state);
    void Bind();
    bool RunTo(float time);
    bool FireEvent(const AnimEvent& e);
    void ApplyPose();
    int Param(const std::string& name, const char* what) const;
    bool CanSet() const;
    void Unlist();
};

} // namespace zv
