/*
 * Turns scene paths into objects and objects into the screen point a tap should hit, and lists
 * what can be pressed together with whether a tap there would arrive. Locate is Find followed by
 * CenterOf. List walks the roots of the loaded scenes through the recursive Collect, which names
 * each target with PathOf and places it with CenterOf. UI elements are placed through their
 * canvas, colliders through the main camera. Nothing is remembered between calls, so a result
 * holds only for the moment it was asked for.
 */
#include "engine/script/PressTargets.h"

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace zv {

namespace {

// The walk starts at the object itself and does not stop at the first canvas, so with nested
// canvases the outermost one is returned. Null means the object is not UI.
Canvas* RootCanvasAbove(const Object* o) {
    Canvas* found = nullptr;
    for (const Object* p = o; p; p = p->Parent())
        if (auto* c = p->GetComponent<Canvas>()) found = c;
    return found;
}

// An enabled collider of the object that a pointer press reaches something through: a component
// on the object that answers presses.
Collider2D* PressableCollider(Object* o) {
    // The collider and the component that answers presses may be different components, in either
    // order, so the loop runs to the end before deciding.
    Collider2D* collider = nullptr;
    bool answers = false;
    for (auto& c : o->Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && !collider) collider = col;
        if (c->Type() && c->Type()->takesPointer) answers = true;
    }
    return answers ? collider : nullptr;
}

void Collect(Object* o, std::vector<PressTarget>& out) {
    // Children of an inactive object are not active in the hierarchy either, so the whole branch
    // is dropped.
    if (!o->ActiveInHierarchy()) return;
    for (auto& c : o->Components()) {
        auto* s = dynamic_cast<UiSelectable*>(c.get());
        if (!s || !s->IsActiveAndEnabled()) continue;
        PressTarget t;
        t.kind = dynamic_cast<Button*>(s) ? "button" : dynamic_cast<Toggle*>(s) ? "toggle" : s->TypeName();
        t.path = PressTargets::PathOf(o);
        if (auto at = PressTargets::CenterOf(o, nullptr)) t.center = *at;
        t.interactable = s->IsInteractable();
        // The event system is asked what a tap at the centre would reach. Another selectable, or
        // none, counts as covered.
        t.covered = UiEventSystem::SelectableAt(t.center) != s;
        out.push_back(std::move(t));
        // An object gives at most one UI entry, for its first enabled selectable. It can still
        // give a collider entry below.
        break;
    }
    if (PressableCollider(o)) {
        PressTarget t;
        t.kind = "collider";
        t.path = PressTargets::PathOf(o);
        // Without a main camera there is no centre; the target is still listed, with its default
        // point.
        if (auto at = PressTargets::CenterOf(o, nullptr)) t.center = *at;
        PhysicsWorld* physics = World::Current().GetSubsystem<PhysicsWorld>();
        Collider2D* hit = physics ? physics->PointerProbe(t.center) : nullptr;
        // The comparison is by object, so a hit on another collider of the same object still
        // counts as reaching it. Without a physics world the target is covered.
        t.covered = !hit || hit->GetObject() != o;
        out.push_back(std::move(t));
    }
    for (int i = 0; i < o->ChildCount(); ++i) Collect(o->Child(i), out);
}

} // namespace

Object* PressTargets::Find(const std::string& path) {
    if (!World::HasCurrent() || path.empty()) return nullptr;
    // "Canvas/Home/PlayButton" splits into the root "Canvas" and the rest "Home/PlayButton".
    // Without a slash, substr takes the whole path as the root name and the rest is empty.
    size_t slash = path.find('/');
    std::string root = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    for (Scene* s : World::Current().Scenes().Loaded())
        for (auto& r : s->Roots()) {
            // Several roots may share a name. When the rest of the path is not under this one, the
            // search goes on to the next instead of giving up.
            if (r->name != root || r->IsDestroyRequested()) continue;
            if (rest.empty()) return r.get();
            if (Object* o = r->FindPath(rest)) return o;
        }
    return nullptr;
}

std::string PressTargets::PathOf(const Object* object) {
    std::string path;
    // The path is built from the object upwards, each parent's part going in front of what is
    // already there.
    for (const Object* o = object; o; o = o->Parent()) {
        std::string part = o->name;
        // A name an earlier sibling also has would find that sibling: say which child it is.
        if (const Object* p = o->Parent(); p && p->FindChild(o->name) != o) part = "#" + std::to_string(o->SiblingIndex());
        path = path.empty() ? part : part + "/" + path;
    }
    return path;
}

std::optional<Vec2> PressTargets::CenterOf(Object* o, std::string* why) {
    // Every refusal goes through here, so a caller that does not want the reason can pass null, as
    // Collect does.
    auto fail = [&](const char* what) -> std::optional<Vec2> {
        if (why) *why = what;
        return std::nullopt;
    };
    if (!o) return fail("there is no such object");
    if (!o->ActiveInHierarchy()) return fail("it is not active");
    // The canvas is tried first: an object under one is placed by its rect even if it also has a
    // collider.
    if (Canvas* canvas = RootCanvasAbove(o)) {
        // This frame's rects: a panel shown since the last layout sits where it will be drawn.
        UiSystem::LayoutAll();
        Vec2 local = UiRect::RectOf(o).Center();
        // The rect's centre is in the object's own space. Its world matrix takes it to world
        // space, and the outermost canvas takes that to the screen.
        Vec2 world = o->WorldMatrix().Apply(local);
        return canvas->WorldToScreen({world.x, world.y, 0});
    }
    for (auto& c : o->Components())
        if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && col->IsActiveAndEnabled()) {
            Camera* cam = Camera::Main();
            if (!cam) return fail("no main camera shows its collider");
            // The first enabled collider decides, by the centre of its bounds. Whether the object
            // answers presses is not asked here, unlike in Collect.
            Vec2 world = col->Bounds().Center();
            Vec3 screen = cam->WorldToScreenPoint({world.x, world.y, 0});
            return Vec2{screen.x, screen.y};
        }
    return fail("it has neither a UI rect nor an enabled collider");
}

std::optional<Vec2> PressTargets::Locate(const std::string& path, std::string* why) {
    // A path that names nothing passes null on, and CenterOf turns that into the reason.
    return CenterOf(Find(path), why);
}

std::vector<PressTarget> PressTargets::List() {
    std::vector<PressTarget> out;
    if (!World::HasCurrent()) return out;
    UiSystem::LayoutAll();
    for (Scene* s : World::Current().Scenes().Loaded())
        for (auto& r : s->Roots()) Collect(r.get(), out);
    return out;
}

std::string PressTargets::Describe(const std::vector<PressTarget>& targets) {
    std::string out;
    for (const PressTarget& t : targets) {
        out += t.kind + " " + std::to_string(int(std::lround(t.center.x))) + " " +
               std::to_string(int(std::lround(t.center.y))) + " " + t.path;
        // At most one tag is written, and not being interactable wins over being covered.
        if (!t.interactable) out += " [not interactable]";
        else if (t.covered) out += " [covered]";
        out += "\n";
    }
    return out;
}

} // namespace zv
