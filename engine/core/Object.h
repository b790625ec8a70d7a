#pragma once
// A scene object: a name, a tag, a layer, its own active flag, a parent and ordered children, a
// transform and its components. Objects are owned by their parent (or, for roots, by their scene);
// game code holds Ref<Object> where the object may go away.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Watched.h"

#include <memory>
#include <string>
#include <vector>

namespace zv {

class Component;
class Scene;
class World;
struct TypeInfo;

class Object;

// Told of every change to an object that something outside the scene mirrors: its world transform
// may have moved (its own write, an ancestor's, a new parent) or its layer was written. The physics
// layer watches the objects of its colliders this way, so a step syncs only what changed.
class ObjectWatcher {
public:
    virtual void ObjectChanged(Object& object) = 0;

protected:
    ~ObjectWatcher() = default;
};

class Object {
public:
    explicit Object(std::string name = "Object");
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    std::string tag;
    Watched<int, Object> layer{this, 0};
    // Set in scene files ("persistent": true): the root moves to the scene that survives loads.
    bool persistent = false;

    // ---- hierarchy ----
    Object* Parent() const { return parent_; }
    int ChildCount() const { return int(children_.size()); }
    Object* Child(int index) const;
    Object* FindChild(const std::string& childName) const; // direct children only
    Object* FindPath(const std::string& path) const;       // "a/b/c" below this object
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Adds an empty child at run time, active, at the parent's origin.
    Object* AddChild(const std::string& childName);
    // Takes ownership of a detached tree as the last child (activating it if this object is active).
    Object* AdoptChild(std::unique_ptr<Object> child);
    // Moves this object under a new parent (nullptr: a root of its scene). With keepWorld the world
    // position, rotation and scale stay where they are and the local values compensate.
    void SetParent(Object* newParent, bool keepWorld = true);
    Scene* GetScene() const { return scene_; }
    bool IsChildOf(const Object* ancestor) const;
    Object* Root();

    // ---- activity ----
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyRequested() const { return destroyRequested_; }

    // ---- transform (rotation is about the view axis, in degrees) ----
    Vec3 LocalPosition() const { return localPosition_; }
    // Rotations read back in [0, 360); any value may be written.
    float LocalRotation() const { return NormalizeAngle(localRotation_); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(float degrees);
    void SetLocalScale(Vec3 s);

    Vec3 Position() const;
    float Rotation() const; // world rotation, in [0, 360)
    static float NormalizeAngle(float degrees) {
        float r = std::fmod(degrees, 360.0f);
        if (r < 0) r += 360.0f;
        return r >= 360.0f ? 0.0f : r;
    }
    Vec3 LossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(float worldDegrees);
    // Up and right are pure rotations about the view axis; a zero direction leaves the rotation alone.
    Vec2 Up() const;
    Vec2 Right() const;
    void SetUp(Vec2 direction);
    void SetRight(Vec2 direction);

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec2 TransformDirection(Vec2 local) const;
    const Affine2& WorldMatrix() const;
    // Bumped whenever this object's world transform may have changed; the physics layer compares it.
    uint64_t TransformVersion() const { return transformVersion_; }
    // Watchers hear of transform changes and layer writes (ObjectWatcher); each is told once per
    // change, in the order they started watching. A watcher stops before it goes away.
    void Watch(ObjectWatcher* watcher);
    void Unwatch(ObjectWatcher* watcher);

    // ---- components ----
    template <class T>
    T* AddComponent();
    Component* AddComponent(const std::string& typeName);
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const;
    Component* GetComponent(const TypeInfo* type) const;
    // Depth-first, self first. Inactive descendants only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Bumped by every change that can change what a walk of the loaded scenes meets, or in which
    // order: children added, removed or reordered, roots, components added or going, objects
    // entering or leaving the active hierarchy. Lists kept in hierarchy order re-sort when it moves.
    static uint64_t HierarchyVersion() { return hierarchyVersion_; }
    static void HierarchyChanged() { ++hierarchyVersion_; }

    // "Level 12/Content/Hand" for logs.
    std::string Describe() const;
    World* GetWorld() const;
    const std::shared_ptr<Life>& LifeToken() const { return life_; }

private:
    friend class World;
    friend class Scene;
    friend class Component;
    template <class, class>
    friend class Watched;

    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;
    // Before the children and components, so it outlives the watchers among them.
    std::vector<ObjectWatcher*> watchers_;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();

    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;

    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    mutable Affine2 world_{};
    mutable bool worldDirty_ = true;
    uint64_t transformVersion_ = 1;
    static inline uint64_t hierarchyVersion_ = 1;

    void MarkTransformDirty();
    void FieldWritten(); // the layer
    void TellWatchers();
    bool Mirrored() const; // an odd number of negative scales up the chain
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<Object> DetachFromParent();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
};

} // namespace zv

#include "engine/core/Component.h"

namespace zv {

template <class T>
T* Object::AddComponent() {
    return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T())));
}

template <class T>
T* Object::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
    return nullptr;
}

template <class T>
void Object::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_ && scene_) return;
    if (!includeInactive && !activeSelf_) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) {
            out.push_back(t);
            if (firstOnly) return;
        }
    for (auto& ch : children_) {
        ch->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

} // namespace zv
