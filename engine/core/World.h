#pragma once
// The running game world: scenes with their objects, the component lifecycle, timed sequences,
// delayed calls, time and the frame loop. One world runs at a time (World::Current()).
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"

#include <memory>
#include <string>
#include <vector>

namespace zv {

class Scene;
class SceneManager;
class Assets;

// Engine modules hook into the frame at fixed points.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeforePhysicsSteps() {}        // once a frame, before the first step
    virtual void PhysicsSimulate(float /*dt*/) {} // world step + contact calls, inside each physics step
    virtual void PointerMessages() {}           // press/release on colliders
    virtual void AfterFrameCalls() {}           // UI event system (button clicks)
    virtual void Animate() {}                   // animators, tweens, skeletons
    virtual void Render() {}                    // cameras, UI
    virtual void Gui() {}                       // immediate-mode GUI pass
    virtual void EndOfFrame() {}
    virtual void ObjectDestroyed(Object*) {}
    virtual void AppPaused(bool /*paused*/) {}
    // As Component::NextWake, for the subsystem's own per-frame work.
    virtual double NextWake(double now, double fullFrame) const { return now + fullFrame; }
};

class World {
public:
    explicit World(std::unique_ptr<IFrameClock> clock = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    TimeState time;
    SceneManager& Scenes() { return *scenes_; }
    Scene& ActiveScene();
    Scene& PersistentScene();

    // A new root object in the active scene, or a child of parent.
    Object* CreateObject(const std::string& name, Object* parent = nullptr);
    // Deferred: takes effect at the end of the frame. A second request is a no-op.
    void Destroy(Object* object);
    void Destroy(Component* component);
    // Destroys now, with the usual calls (tests, shutdown, scene unload).
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(Object* object);

    // Scene-wide searches skip inactive objects and include the objects that survive loads.
    template <class T>
    T* FindFirst() const;
    template <class T>
    std::vector<T*> FindAll() const;
    Object* FindObject(const std::string& name) const;

    // One whole frame (see World.cpp for the order).
    void Frame();
    // The animation pass: OnAnimate of every active, enabled component that has one, in hierarchy
    // order (loaded scenes, roots, depth first, components in their order on the object). The
    // render system runs it in its slot of the frame; a component enabled during the pass gets its
    // first call next frame, one disabled during it is skipped.
    void RunAnimateCalls();
    // Runs frames until `seconds` of unscaled time have passed (headless runs and tests).
    void RunFor(double seconds);
    void RunFrames(int frames);
    // The unscaled time (Time::UnscaledSinceStart) by which a frame next has something to do when
    // no input or event comes: the earliest of the sequences' waits, the delayed calls, and what the
    // per-frame components and subsystems say (NextWake). The current time means the next frame
    // (something waits for a frame, a physics step or a condition); Component::kNoWake means
    // nothing is due. Game-time waits count at the time scale, never due while it is 0.
    double NextWake() const;
    // The longest frame whose time the world counts whole: longer ones lose game time to the
    // frame cap (maximumDeltaTime) or physics steps to maxStepsPerFrame.
    double FullFrame() const;

    void AddSubsystem(Subsystem* s);
    // Owned: lives until the world ends, after the scenes have been unloaded (their components may
    // still need it while they go).
    Subsystem* AddSubsystem(std::unique_ptr<Subsystem> s);
    void RemoveSubsystem(Subsystem* s);
    template <class T>
    T* GetSubsystem() const;
    void SetAppPaused(bool paused);
    bool AppPaused() const { return appPaused_; }
    void LowMemory();
    void SetFrameClock(std::unique_ptr<IFrameClock> clock);
    void RequestQuit() { quitRequested_ = true; }
    // Drops the part of a physics step gathered so far: the next step comes a full step from now.
    // A level starting on the same phase every time plays the same input the same way.
    void ResetPhysicsPhase() { accumulator_ = 0; }
    // True on the virtual clock: background loads finish in the frame after they start.
    bool DeterministicLoads() const { return deterministicLoads_; }
    bool QuitRequested() const { return quitRequested_; }

    // ---- used by Object and Component ----
    void ObjectActivated(Object* object);   // the object entered the active hierarchy
    void ObjectDeactivated(Object* object); // the object left it
    void ComponentAdded(Component* c);
    void ComponentEnabledChanged(Component* c);
    SeqHandle StartSequence(Component* owner, Seq seq);
    void StopSequence(Component* owner, SeqHandle h);
    void StopSequences(Component* owner);
    int CountSequences(const Component* owner) const;
    void Invoke(Component* target, const std::string& method, float seconds);
    void CancelInvoke(Component* target, const std::string& method);
    bool IsInvoking(const Component* target, const std::string& method) const;
    void SetWait(SeqTask* task, WaitKind kind, float seconds, std::function<bool()> condition);
    void FinishTask(SeqTask* task);
    size_t LiveSequenceCount() const;

    // Calls fn(c) guarding against exceptions: a failure never crosses a component.
    template <class Fn>
    void Guard(Component* c, const char* what, Fn&& fn);

private:
    struct DelayedCall {
        Component* target;
        std::shared_ptr<Life> life;
        std::string method;
        double due;
        int64_t setFrame;
        bool cancelled = false;
    };

    std::unique_ptr<IFrameClock> clock_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<Subsystem*> subsystems_;
    std::vector<std::unique_ptr<Subsystem>> ownedSubsystems_;

    std::vector<Component*> firstFrameQueue_;
    std::vector<Component*> physicsList_, frameList_, afterFrameList_;
    // OnAnimate users, kept in hierarchy order: re-sorted when the hierarchy or the list changed.
    std::vector<Component*> animateList_, animatePass_;
    uint64_t animateOrderVersion_ = 0;
    std::vector<std::unique_ptr<SeqTask>> tasks_;
    std::vector<DelayedCall> delayed_;
    std::vector<Ref<Object>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    uint64_t nextTaskId_ = 1;
    bool appPaused_ = false;
    bool quitRequested_ = false;
    bool deterministicLoads_ = true;
    double accumulator_ = 0;

    void RunFirstFrameCalls();
    void RunPhysicsSteps();
    void RunList(std::vector<Component*>& list, unsigned usesBit, void (Component::*call)());
    void ResumeTasks(WaitKind kind);
    void Resume(SeqTask* task);
    void RunDelayedCalls();
    void ApplyDestroys();
    void RemoveFromLists(Component* c);
    void AddToAnimateList(Component* c);
    void SortAnimateList();
    void DestroyNow(Object* object);
    void DestroyComponentNow(Component* c);
    void CollectActive(Object* o, std::vector<Object*>& out) const;
    void KillTasksOf(Component* c);
    void CompactTasks();
};

template <class Fn>
void World::Guard(Component* c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " failed in " + (c ? c->TypeName() : "?") + ": " + e.what());
    }
}

} // namespace zv

#include "engine/core/Scene.h"

namespace zv {

template <class T>
T* World::GetSubsystem() const {
    for (Subsystem* s : subsystems_)
        if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
}

template <class T>
T* World::FindFirst() const {
    for (Scene* s : scenes_->Loaded())
        for (auto& root : s->Roots())
            if (auto* t = root->GetComponentInChildren<T>(false)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::FindAll() const {
    std::vector<T*> out;
    for (Scene* s : scenes_->Loaded())
        for (auto& root : s->Roots()) {
            auto v = root->GetComponentsInChildren<T>(false);
            out.insert(out.end(), v.begin(), v.end());
        }
    return out;
}

} // namespace zv
