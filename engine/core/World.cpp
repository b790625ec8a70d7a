/*
 * Runs the lifecycle of objects and components in the world: creation, activation, enabling,
 * destruction, and the calls that go with each. Activation and deactivation first set the flags of
 * the whole affected part and only then call components, since those calls may change the
 * hierarchy again. Destroy only marks and queues; ApplyDestroys later carries the queue out
 * through DestroyNow and DestroyComponentNow, which finish their calls before freeing memory.
 * Flags on each component record what it has been through and which lists hold it, so repeated
 * requests don't run a step twice.
 */
#include "engine/core/World.h"

#include "engine/core/Assets.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace zv {

namespace {
World* g_current = nullptr;
}

World::World(std::unique_ptr<IFrameClock> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<VirtualFrameClock>()) {
    // Loads count as deterministic exactly when the clock is a VirtualFrameClock, which is also
    // what a null clock becomes.
    deterministicLoads_ = dynamic_cast<VirtualFrameClock*>(clock_.get()) != nullptr;
    // Set before the scene manager is built, so that code reached from here on can already use
    // World::Current().
    g_current = this;
    scenes_ = std::make_unique<SceneManager>(*this);
    Input::Reset();
}

World::~World() {
    scenes_->UnloadAll();
    // Newest first: a later subsystem may lean on an earlier one.
    while (!ownedSubsystems_.empty()) {
        // Leaves the hook list before it is freed, so subsystems_ never holds a pointer to a dead
        // subsystem.
        RemoveSubsystem(ownedSubsystems_.back().get());
        ownedSubsystems_.pop_back();
    }
    for (auto& t : tasks_)
        if (t->root) t->root.destroy();
    tasks_.clear();
    // If another world has been made current meanwhile, it stays current.
    if (g_current == this) g_current = nullptr;
}

// Needs a live world; code that may run without one asks HasCurrent() first, as Time does.
World& World::Current() { return *g_current; }
bool World::HasCurrent() { return g_current != nullptr; }

Scene& World::ActiveScene() { return scenes_->Active(); }
Scene& World::PersistentScene() { return scenes_->Persistent(); }

void World::SetFrameClock(std::unique_ptr<IFrameClock> clock) {
    clock_ = std::move(clock);
    deterministicLoads_ = dynamic_cast<VirtualFrameClock*>(clock_.get()) != nullptr;
}

Object* World::CreateObject(const std::string& name, Object* parent) {
    if (parent) return parent->AddChild(name);
    return ActiveScene().AddRoot(std::make_unique<Object>(name));
}

Object* World::FindObject(const std::string& name) const {
    for (Scene* s : scenes_->Loaded())
        for (auto& r : s->Roots()) {
            std::vector<Object*> stack{r.get()};
            while (!stack.empty()) {
                Object* o = stack.back();
                stack.pop_back();
                // An inactive object hides its whole subtree, as its children are never pushed.
                if (!o->ActiveInHierarchy()) continue;
                if (o->name == name) return o;
                // Pushed in reverse so that child 0 is popped first: the search returns the first
                // match in depth-first hierarchy order.
                for (int i = o->ChildCount() - 1; i >= 0; --i) stack.push_back(o->Child(i));
            }
        }
    return nullptr;
}

void World::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    // The whole tree moves, not just the given object, because scenes own roots.
    Object* root = object->Root();
    if (root->GetScene() == &PersistentScene()) return;
    Scene* from = root->GetScene();
    if (!from) return;
    auto owned = from->TakeRoot(root);
    if (owned) PersistentScene().AddRoot(std::move(owned));
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void World::CollectActive(Object* o, std::vector<Object*>& out) const {
    // Tests ActiveSelf, as the hierarchy flags of this part aren't set yet. An inactive or doomed
    // object leaves out its subtree.
    if (!o->ActiveSelf() || o->IsDestroyRequested()) return;
    out.push_back(o);
    for (int i = 0; i < o->ChildCount(); ++i) CollectActive(o->Child(i), out);
}

void World::ObjectActivated(Object* object) {
    // Mark the whole newly active part first, so created/enabled calls see a consistent hierarchy,
    // then call depth-first, parents before children, components in their order on the object.
    std::vector<Object*> objs;
    CollectActive(object, objs);
    for (Object* o : objs) o->activeInHierarchy_ = true;
    Object::HierarchyChanged();
    for (Object* o : objs) {
        if (!o->activeInHierarchy_) continue; // deactivated by an earlier call
        // Components appended by these calls lie beyond n and are not visited here; the second
        // bound covers removals. Indexing survives a reallocation of the vector.
        size_t n = o->components_.size();
        for (size_t i = 0; i < n && i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!o->activeInHierarchy_) break;
            ComponentAdded(c);
        }
    }
}

void World::ComponentAdded(Component* c) {
    if (c->destroyRequested_) return;
    if (!c->created_) {
        // Set before the call, so an OnCreated that throws or leads back here is not run a second
        // time.
        c->created_ = true;
        Guard(c, "OnCreated", [&] { c->OnCreated(); });
    }
    if (c->enabled_ && c->object_->activeInHierarchy_ && !c->destroyRequested_) {
        Guard(c, "OnEnabled", [&] { c->OnEnabled(); });
        // OnEnabled may itself have disabled, deactivated or doomed the component, so the
        // conditions are tested again.
        if (c->enabled_ && c->object_->activeInHierarchy_ && !c->destroyRequested_) AddToAnimateList(c);
        // A component that hasn't started waits in the first-frame queue, at most once; one that
        // has started goes straight back into the per-frame lists.
        if (!c->started_) {
            if (!c->firstFrameQueued_) {
                c->firstFrameQueued_ = true;
                firstFrameQueue_.push_back(c);
            }
        } else if (!c->inLists_) {
            c->inLists_ = true;
            physicsList_.push_back(c);
            frameList_.push_back(c);
            afterFrameList_.push_back(c);
        }
    }
}

void World::ObjectDeactivated(Object* object) {
    std::vector<Object*> objs;
    std::vector<Object*> stack{object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // A part that is already inactive is passed over, so its components don't get a second
        // OnDisabled.
        if (!o->activeInHierarchy_) continue;
        objs.push_back(o);
        for (int i = o->ChildCount() - 1; i >= 0; --i) stack.push_back(o->Child(i));
    }
    for (Object* o : objs) o->activeInHierarchy_ = false;
    Object::HierarchyChanged();
    for (Object* o : objs) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // Comes before the enabled test, so disabled components lose their sequences too.
            // Disabling a component through ComponentEnabledChanged makes no such call.
            if (c->sequenceCount_ > 0) KillTasksOf(c);
            if (c->created_ && c->enabled_) {
                RemoveFromLists(c);
                Guard(c, "OnDisabled", [&] { c->OnDisabled(); });
            }
        }
    }
}

void World::ComponentEnabledChanged(Component* c) {
    // OnCreated must come before any other call, and ComponentAdded sees to that order.
    if (!c->created_) return ComponentAdded(c);
    if (c->enabled_) {
        ComponentAdded(c);
    } else {
        RemoveFromLists(c);
        Guard(c, "OnDisabled", [&] { c->OnDisabled(); });
    }
}

void World::AddToAnimateList(Component* c) {
    if (c->inAnimateList_ || !c->joinsAnimationPass_) return;
    c->inAnimateList_ = true;
    animateList_.push_back(c);
    animateOrderVersion_ = 0; // a newcomer takes its place at the next pass
}

void World::RemoveFromLists(Component* c) {
    // The two memberships are separate: a component still waiting for its first frame can be in
    // animateList_ while inLists_ is false, so this part comes before the early return.
    if (c->inAnimateList_) {
        c->inAnimateList_ = false;
        std::erase(animateList_, c); // a pass runs from its own copy of the list
    }
    if (!c->inLists_) return;
    c->inLists_ = false;
    // Entries are nulled, not erased: a pass may be iterating. Lists are compacted after each pass.
    for (auto* list : {&physicsList_, &frameList_, &afterFrameList_})
        for (auto& e : *list)
            if (e == c) e = nullptr;
}

void World::Destroy(Object* object) {
    if (!object || object->destroyRequested_) return;
    object->destroyRequested_ = true;
    Object::HierarchyChanged();
    // Queued as a Ref because the object may go earlier, for instance along with its parent;
    // ApplyDestroys tests for that.
    destroyObjects_.push_back(Ref<Object>(object));
}

void World::Destroy(Component* component) {
    if (!component || component->destroyRequested_) return;
    component->destroyRequested_ = true;
    Object::HierarchyChanged(); // searches skip it from now on
    destroyComponents_.push_back(Ref<Component>(component));
}

void World::DestroyImmediate(Object* object) {
    if (!object) return;
    // An object already queued by Destroy is not turned away here; it goes at once.
    object->destroyRequested_ = true;
    DestroyNow(object);
}

void World::DestroyNow(Object* object) {
    // OnDisabled reaches the whole subtree before the first OnDestroyed.
    if (object->ActiveInHierarchy()) ObjectDeactivated(object);
    // Children first, so a parent's OnDestroyed still finds its own components alive.
    std::vector<Object*> order;
    // Each parent is listed before its descendants, and the list is then walked backwards. A with
    // children B and C is listed A, C, B and destroyed B, C, A.
    std::vector<Object*> stack{object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (int i = 0; i < o->ChildCount(); ++i) stack.push_back(o->Child(i));
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Object* o = *it;
        o->destroyRequested_ = true;
        for (auto& c : o->components_) {
            c->destroyRequested_ = true;
            KillTasksOf(c.get());
            RemoveFromLists(c.get());
            if (c->created_) Guard(c.get(), "OnDestroyed", [&] { c->OnDestroyed(); });
            // Marked dead only after OnDestroyed, so the component still counts as alive during
            // its own last call.
            c->life_->alive = false;
        }
        for (Subsystem* s : subsystems_) s->ObjectDestroyed(o);
        o->life_->alive = false;
    }
    // Must run before the reset below: the test reads each component's life_, which would be freed
    // memory afterwards.
    std::erase_if(firstFrameQueue_, [](Component* c) { return !c->life_->alive; });
    auto owned = object->DetachFromParent();
    owned.reset();
}

void World::DestroyComponentNow(Component* c) {
    // Taken now because c is gone once its entry is erased below.
    Object* o = c->object_;
    KillTasksOf(c);
    RemoveFromLists(c);
    // An inactive or disabled component is out of use already, so it gets OnDestroyed alone.
    if (c->created_ && c->enabled_ && o->ActiveInHierarchy()) Guard(c, "OnDisabled", [&] { c->OnDisabled(); });
    if (c->created_) Guard(c, "OnDestroyed", [&] { c->OnDestroyed(); });
    c->life_->alive = false;
    std::erase(firstFrameQueue_, c);
    auto& v = o->components_;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == c) {
            // Frees the component; the others keep their order, which is also their call order.
            v.erase(v.begin() + long(i));
            break;
        }
    Object::HierarchyChanged();
}

void World::ApplyDestroys() {
    // Destroys requested by destroyed objects' calls are carried out in the same pass.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The queue is moved out because OnDestroyed may call Destroy and grow the member vector
        // during the loop. Such requests are picked up by the next round.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps)
            if (Component* c = r.Get()) DestroyComponentNow(c);
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& r : objs)
            if (Object* o = r.Get()) DestroyNow(o);
    }
}

// Not owned: the caller must remove the subsystem before deleting it.
void World::AddSubsystem(Subsystem* s) { subsystems_.push_back(s); }
Subsystem* World::AddSubsystem(std::unique_ptr<Subsystem> s) {
    Subsystem* raw = s.get();
    if (!raw) return nullptr;
    ownedSubsystems_.push_back(std::move(s));
    subsystems_.push_back(raw);
    return raw;
}
// Only ends the hook calls; an owned subsystem stays alive until the world ends.
void World::RemoveSubsystem(Subsystem* s) { std::erase(subsystems_, s); }

void World::SetAppPaused(bool paused) {
    // Repeating the current state tells nobody again. On a change, subsystems hear of it before
    // components.
    if (paused == appPaused_) return;
    appPaused_ = paused;
    for (Subsystem* sub : subsystems_) sub->AppPaused(paused);
    for (Scene* s : scenes_->Loaded())
        for (auto& root : s->Roots())
            for (Component* c : root->GetComponentsInChildren<Component>(false))
                if (c->IsActiveAndEnabled()) Guard(c, "OnAppPause", [&] { c->OnAppPause(paused); });
}

void World::LowMemory() {
    // Runs before the handlers, so what they let go of is not collected by this call.
    Assets::UnloadUnused();
    for (Scene* s : scenes_->Loaded())
        for (auto& root : s->Roots())
            for (Component* c : root->GetComponentsInChildren<Component>(false))
                if (c->IsActiveAndEnabled()) Guard(c, "OnLowMemory", [&] { c->OnLowMemory(); });
}

} // namespace zv
