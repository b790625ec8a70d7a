#pragma once
// What a finger can press: UI buttons and toggles, and colliders whose object answers pointer
// presses. Scripts find them by scene path ("Canvas/Home/PlayButton": the first name is a root of
// any loaded scene) and tap their centre; --list-ui prints them all.
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace zv {

class Object;

struct PressTarget {
    std::string kind; // "button", "toggle", another selectable's type name, or "collider"
    std::string path;
    Vec2 center{};    // logical screen pixels, y down
    bool interactable = true;
    bool covered = false; // a tap at the centre reaches something else
};

class PressTargets {
public:
    // The object at a scene path, active or not; null when there is none.
    static Object* Find(const std::string& path);
    static std::string PathOf(const Object* object);
    // The screen centre of the UI element or collider at path. Null, with the reason, when the
    // path names nothing, an inactive object or one with neither.
    static std::optional<Vec2> Locate(const std::string& path, std::string* why);
    static std::optional<Vec2> CenterOf(Object* object, std::string* why);
    // Every active button, toggle and pressable collider, in scene order.
    static std::vector<PressTarget> List();
    // One line per target: "button 540 1500 Canvas/Home/PlayButton", with " [not interactable]"
    // or " [covered]" after the path where that holds.
    static std::string Describe(const std::vector<PressTarget>& targets);
};

} // namespace zv
