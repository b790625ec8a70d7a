#pragma once
// Components and their lifecycle. The engine calls, in this order and only while the component's
// object is active in the hierarchy:
//   OnCreated       once, when the object is first active (inside the load, copy or activation)
//   OnEnabled       right after OnCreated, and each time the component or object becomes active again
//   OnFirstFrame    once, at the start of the next frame, before its first physics step or frame call
//   OnPhysicsStep   every physics step (0..n per frame, none while the time scale is 0)
//   contact calls   after each physics step: OnTrigger*/OnCollision* Begin, Stay, End
//   OnFrame         every frame, also at time scale 0
//   OnAfterFrame    every frame, after the sequences and delayed calls
//   OnAnimate       every frame in the animation pass (particles, skeletons), in hierarchy order,
//                   from the frame it is enabled; only while a render system runs the pass, and
//                   only for components that called JoinAnimationPass() in their constructor
//   OnDisabled      when the component is disabled or its object leaves the active hierarchy
//   OnDestroyed     once, when it is destroyed (only if OnCreated ran)
//   OnAppPause      when the app goes to / comes back from the background
// The frame loop in World.cpp documents the whole frame.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

class Object;
class World;
struct TypeInfo;
class Gui;

// One side of a contact, as delivered to the components of both objects.
struct Contact {
    Component* collider = nullptr;      // the other collider
    Object* other = nullptr;            // the other collider's object
    Component* ownCollider = nullptr;   // our collider
    std::vector<Vec2> points;           // world contact points (none for triggers)
    Vec2 normal{};
};

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object* GetObject() const { return object_; }
    Object& Obj() const { return *object_; }
    World& GetWorld() const;
    const TypeInfo* Type() const { return type_; }
    std::string TypeName() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsCreated() const { return created_; }
    bool IsDestroyRequested() const { return destroyRequested_; }

    template <class T>
    T* GetComponent() const;

    // ---- timed sequences ----
    // Runs the sequence at once up to its first wait. Refused (with a warning) when the object is
    // not active in the hierarchy. It stops for good when the object is deactivated or destroyed.
    SeqHandle StartSequence(Seq sequence);
    void StopSequence(SeqHandle handle);
    void StopAllSequences();
    int RunningSequences() const;

    // ---- delayed calls by method name, on game time ----
    // They survive deactivation and die with the component; StopAllSequences leaves them alone.
    void Invoke(const std::string& method, float seconds);
    void CancelInvoke(const std::string& method = "");
    bool IsInvoking(const std::string& method = "") const;

    const std::shared_ptr<Life>& LifeToken() const { return life_; }

    // ---- lifecycle, overridden by components ----
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnPhysicsStep() { unused_ |= kUsesPhysicsStep; }
    virtual void OnFrame() { unused_ |= kUsesFrame; }
    virtual void OnAfterFrame() { unused_ |= kUsesAfterFrame; }
    virtual void OnAnimate() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnLowMemory() {}
    virtual void OnTriggerBegin(const Contact&) {}
    virtual void OnTriggerStay(const Contact&) {}
    virtual void OnTriggerEnd(const Contact&) {}
    virtual void OnCollisionBegin(const Contact&) {}
    virtual void OnCollisionStay(const Contact&) {}
    virtual void OnCollisionEnd(const Contact&) {}
    virtual void OnPointerPressed() {}
    virtual void OnPointerReleased() {}
    virtual void OnGui(Gui&) {}

    template <class B>
    static void Reflect(B&) {}

    // What the render system draws with: renderers and cameras say so in their constructor, so it
    // finds them without asking every component what it is.
    enum class DrawRole : unsigned char { None, Renderer, Camera };
    DrawRole GetDrawRole() const { return drawRole_; }
    // Bumped when a renderer or camera is enabled or disabled; with Object::HierarchyVersion it
    // tells when the render system's lists may be out of date.
    static uint64_t DrawnVersion() { return drawnVersion_; }

protected:
    void SetDrawRole(DrawRole role) { drawRole_ = role; }

    // A component that overrides OnAnimate says so in its constructor; only those join the
    // animation pass, so the pass never meets the thousands of components that have none.
    void JoinAnimationPass() { joinsAnimationPass_ = true; }

private:
    friend class World;
    friend class Object;
    friend class Registry;

    // Set by the base implementations of the per-step calls, so the loop stops calling a component
    // that does not override them.
    enum : unsigned { kUsesPhysicsStep = 1, kUsesFrame = 2, kUsesAfterFrame = 4 };
    unsigned unused_ = 0;

    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool firstFrameQueued_ = false;
    bool inLists_ = false;
    bool inAnimateList_ = false;
    bool joinsAnimationPass_ = false;
    bool destroyRequested_ = false;
    DrawRole drawRole_ = DrawRole::None;
    int sequenceCount_ = 0;
    static inline uint64_t drawnVersion_ = 1;
};

} // namespace zv

#include "engine/core/Object.h"

template <class T>
T* zv::Component::GetComponent() const {
    return object_ ? object_->GetComponent<T>() : nullptr;
}
