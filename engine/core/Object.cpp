/*
 * Implements the scene tree: ownership of children and components, activation and cached
 * transforms. Each change to the tree follows one order: link the object and its scene pointer,
 * bump the hierarchy version, then tell the current World if activity is affected. Transform
 * writes store local values and mark the whole subtree dirty; world matrices are rebuilt when next
 * read. World rotation, scale and z are worked out by walking up the parents, because the cached
 * matrix covers only x and y.
 */
#include "engine/core/Object.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

#include <algorithm>

namespace zv {

Object::Object(std::string n) : name(std::move(n)) {}

Object::~Object() {
    // The body runs before the members are destroyed, so holders of these tokens see the object
    // and its components as dead while the tree below is still being torn down.
    life_->alive = false;
    for (auto& c : components_) c->life_->alive = false;
}

Object* Object::Child(int index) const {
    return index >= 0 && index < int(children_.size()) ? children_[size_t(index)].get() : nullptr;
}

Object* Object::FindChild(const std::string& childName) const {
    for (auto& c : children_)
        if (c->name == childName && !c->destroyRequested_) return c.get();
    return nullptr;
}

// Walks one segment at a time. Empty and "." segments stay where they are, so "a//b" equals "a/b"
// and an empty path returns this object. "#2" picks the third child by index, and unlike a name it
// also finds a child whose destruction was requested.
Object* Object::FindPath(const std::string& path) const {
    const Object* o = this;
    size_t start = 0;
    // The <= lets a trailing slash end cleanly: after "a/" start equals the size, the part is
    // empty and the loop stops.
    while (o && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty() && part != ".") {
            if (part[0] == '#') {
                o = o->Child(std::atoi(part.c_str() + 1));
            } else {
                o = o->FindChild(part);
            }
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Object*>(o);
}

// Searches the owner's list, so the cost grows with the number of siblings; an object with neither
// parent nor scene gets 0.
int Object::SiblingIndex() const {
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return int(i);
    } else if (scene_) {
        return scene_->RootIndex(this);
    }
    return 0;
}

// Reorders children only; a root stays where it is. The index is the final place: moving A in
// [A,B,C,D] to 2 first leaves [B,C,D], then gives [B,C,A,D].
void Object::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    int from = SiblingIndex();
    index = std::clamp(index, 0, int(v.size()) - 1);
    // Ownership is moved out first; erasing a slot that still held it would delete this object.
    auto self = std::move(v[size_t(from)]);
    v.erase(v.begin() + from);
    v.insert(v.begin() + index, std::move(self));
    HierarchyChanged();
}

Object* Object::AddChild(const std::string& childName) {
    auto child = std::make_unique<Object>(childName);
    Object* raw = child.get();
    raw->parent_ = this;
    raw->SetSceneRecursive(scene_);
    children_.push_back(std::move(child));
    HierarchyChanged();
    // Told last, when parent, scene and sibling list already agree.
    if (activeInHierarchy_ && World::HasCurrent()) World::Current().ObjectActivated(raw);
    return raw;
}

Object* Object::AdoptChild(std::unique_ptr<Object> child) {
    Object* raw = child.get();
    raw->parent_ = this;
    raw->SetSceneRecursive(scene_);
    // The tree may have cached world matrices from before it had this parent.
    raw->MarkTransformDirty();
    children_.push_back(std::move(child));
    HierarchyChanged();
    if (activeInHierarchy_ && raw->activeSelf_ && World::HasCurrent()) World::Current().ObjectActivated(raw);
    return raw;
}

// An object counts as its own child here, which lets SetParent refuse both itself and its
// descendants with one test. A null ancestor gives false.
bool Object::IsChildOf(const Object* ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

Object* Object::Root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void Object::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

// Hands ownership to the caller, who must store it or the object dies. When taken from a parent,
// scene_ keeps its value, and SetParent uses it to pick the scene for a new root. Null means no
// owner was found.
std::unique_ptr<Object> Object::DetachFromParent() {
    if (parent_) {
        auto& v = parent_->children_;
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i].get() == this) {
                auto self = std::move(v[i]);
                v.erase(v.begin() + long(i));
                parent_ = nullptr;
                HierarchyChanged();
                return self;
            }
    } else if (scene_) {
        return scene_->TakeRoot(this);
    }
    return nullptr;
}

void Object::SetParent(Object* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: " + Describe() + " cannot become a child of its own descendant");
        return;
    }
    // World values depend on the old parent chain, so they are read before detaching.
    Vec3 wp = Position();
    float wr = Rotation();
    Vec3 ws = LossyScale();
    bool wasActive = activeInHierarchy_;

    std::unique_ptr<Object> self = DetachFromParent();
    if (!self) {
        Log::Error("SetParent: " + Describe() + " has no owner");
        return;
    }
    if (newParent) {
        parent_ = newParent;
        SetSceneRecursive(newParent->scene_);
        newParent->children_.push_back(std::move(self));
        HierarchyChanged();
    } else {
        Scene* target = scene_ ? scene_ : (World::HasCurrent() ? &World::Current().ActiveScene() : nullptr);
        if (!target) return;
        target->AddRoot(std::move(self));
    }
    if (keepWorld) {
        // The local scale is the old world scale divided by the new parent's: 6 under a parent of
        // 2 becomes 3. An axis the parent flattens to zero gets 0 instead of infinity.
        Vec3 ps = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : 0.0f; };
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        MarkTransformDirty();
        SetRotation(wr);
        SetPosition(wp);
    } else {
        MarkTransformDirty();
    }
    // World hears only of a real change, so a move between two active parents neither deactivates
    // nor reactivates the object.
    bool nowActive = activeSelf_ && (!parent_ || parent_->activeInHierarchy_) && scene_ && scene_->IsLoaded();
    if (World::HasCurrent()) {
        if (wasActive && !nowActive) World::Current().ObjectDeactivated(this);
        else if (!wasActive && nowActive) World::Current().ObjectActivated(this);
    }
}

void Object::SetActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    // A root has no parent to ask, so its scene being loaded takes that place. Under an inactive
    // parent the new flag is stored and World is not told.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->IsLoaded());
    if (!parentActive || !World::HasCurrent()) return;
    if (active) World::Current().ObjectActivated(this);
    else World::Current().ObjectDeactivated(this);
}

// ---- transform ----

void Object::MarkTransformDirty() {
    // Goes top down, so a watcher told here finds this object and its ancestors already marked and
    // reads a fresh matrix. There is no early exit when already dirty: every write must move the
    // version and reach the watchers.
    worldDirty_ = true;
    ++transformVersion_;
    if (!watchers_.empty()) TellWatchers();
    for (auto& c : children_) c->MarkTransformDirty();
}

// Leaves the transform version alone, since the object has not moved.
void Object::FieldWritten() {
    if (!watchers_.empty()) TellWatchers();
}

void Object::TellWatchers() {
    // By index: a watcher may stop watching while it is told.
    for (size_t i = 0; i < watchers_.size(); ++i) watchers_[i]->ObjectChanged(*this);
}

void Object::Watch(ObjectWatcher* watcher) {
    // Null and repeated registrations are ignored, so a watcher is told once per change.
    if (watcher && std::find(watchers_.begin(), watchers_.end(), watcher) == watchers_.end())
        watchers_.push_back(watcher);
}

void Object::Unwatch(ObjectWatcher* watcher) { std::erase(watchers_, watcher); }

void Object::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkTransformDirty();
}
void Object::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    MarkTransformDirty();
}
void Object::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkTransformDirty();
}

// Rebuilds on demand, parents first through the recursion. Although const, it writes the cache.
const Affine2& Object::WorldMatrix() const {
    if (worldDirty_) {
        Affine2 local = Affine2::Compose(localPosition_.xy(), localRotation_, localScale_.xy());
        world_ = parent_ ? parent_->WorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

// Each level with exactly one negative axis flips the result: (-1,1) mirrors, two such levels
// cancel out, and (-1,-1) is a half turn, not a mirror.
bool Object::Mirrored() const {
    bool m = false;
    for (const Object* o = this; o; o = o->parent_)
        if ((o->localScale_.x < 0) != (o->localScale_.y < 0)) m = !m;
    return m;
}

Vec3 Object::Position() const {
    Vec2 p = WorldMatrix().Translation();
    float z = localPosition_.z;
    // Each level scales, then shifts: local z 3 under a parent with z 1 and scale 2 gives 1 + 2 *
    // 3 = 7.
    for (const Object* o = parent_; o; o = o->parent_) z = o->localPosition_.z + o->localScale_.z * z;
    return {p.x, p.y, z};
}

float Object::Rotation() const {
    if (!parent_) return NormalizeAngle(localRotation_);
    // Inside a mirrored parent a local turn runs the other way: parent at 30, local 10 gives 20.
    return NormalizeAngle(parent_->Rotation() + (parent_->Mirrored() ? -localRotation_ : localRotation_));
}

// Multiplies axis by axis and ignores rotation: a child turned 90 degrees under a parent scaled
// (2,1) still reads 2 on x.
Vec3 Object::LossyScale() const {
    Vec3 s = localScale_;
    for (const Object* o = parent_; o; o = o->parent_) s = Vec3::Scale(s, o->localScale_);
    return s;
}

void Object::SetPosition(Vec3 world) {
    if (!parent_) return SetLocalPosition(world);
    Vec2 local = parent_->WorldMatrix().SafeInverse().Apply(world.xy());
    float pz = parent_->Position().z, sz = parent_->LossyScale().z;
    // Undoes the z step of Position: (7 - 1) / 2 = 3. Under a parent flat in z no local value
    // could reach the target, so the old one stays.
    float z = std::fabs(sz) > 1e-9f ? (world.z - pz) / sz : localPosition_.z;
    SetLocalPosition({local.x, local.y, z});
}

void Object::SetRotation(float worldDegrees) {
    if (!parent_) return SetLocalRotation(worldDegrees);
    float rel = worldDegrees - parent_->Rotation();
    // Undoes Rotation: to reach 20 under a mirrored parent at 30, rel is -10 and the local value
    // becomes 10.
    SetLocalRotation(parent_->Mirrored() ? -rel : rel);
}

Vec2 Object::Up() const {
    float r = Rotation() * kDeg2Rad;
    return {-std::sin(r), std::cos(r)};
}

Vec2 Object::Right() const {
    float r = Rotation() * kDeg2Rad;
    return {std::cos(r), std::sin(r)};
}

void Object::SetUp(Vec2 d) {
    if (d.SqrLength() < 1e-12f) return;
    // The inverse of Up, which is (-sin, cos): the direction (-1,0) gives 90 degrees.
    SetRotation(std::atan2(-d.x, d.y) * kRad2Deg);
}

void Object::SetRight(Vec2 d) {
    if (d.SqrLength() < 1e-12f) return;
    SetRotation(std::atan2(d.y, d.x) * kRad2Deg);
}

Vec3 Object::TransformPoint(Vec3 local) const {
    Vec2 p = WorldMatrix().Apply(local.xy());
    return {p.x, p.y, Position().z + LossyScale().z * local.z};
}

Vec3 Object::InverseTransformPoint(Vec3 world) const {
    Vec2 p = WorldMatrix().SafeInverse().Apply(world.xy());
    float sz = LossyScale().z;
    // With a flat z scale every local z lands on the same world z, so 0 is returned.
    return {p.x, p.y, std::fabs(sz) > 1e-9f ? (world.z - Position().z) / sz : 0.0f};
}

// Applies rotation alone, so the length is kept and neither scale nor mirroring has an effect.
Vec2 Object::TransformDirection(Vec2 local) const {
    float r = Rotation() * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {c * local.x - s * local.y, s * local.x + c * local.y};
}

// ---- components ----

Component* Object::AddComponent(const std::string& typeName) {
    auto c = Registry::Get().Create(typeName);
    if (!c) {
        Log::Error("AddComponent: unknown component type \"" + typeName + "\" on " + Describe());
        return nullptr;
    }
    return AddComponent(std::move(c));
}

Component* Object::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->object_ = this;
    // A component that arrives without its type is looked up by its dynamic class; GetComponent by
    // TypeInfo skips components with no type.
    if (!raw->type_) raw->type_ = Registry::Get().Find(std::type_index(typeid(*raw)));
    components_.push_back(std::move(component));
    HierarchyChanged();
    if (activeInHierarchy_ && World::HasCurrent()) World::Current().ComponentAdded(raw);
    return raw;
}

Component* Object::GetComponent(const TypeInfo* type) const {
    if (!type) return nullptr;
    // Returns the first match in the order added; IsA is asked so that a component need not be of
    // exactly the requested type.
    for (auto& c : components_)
        if (c->type_ && c->type_->IsA(type) && !c->destroyRequested_) return c.get();
    return nullptr;
}

std::string Object::Describe() const {
    std::string s = name;
    for (const Object* o = parent_; o; o = o->parent_) s = o->name + "/" + s;
    return s;
}

World* Object::GetWorld() const { return World::HasCurrent() ? &World::Current() : nullptr; }

} // namespace zv
