#pragma once
// A keyframed clip: curves on the animator's object or a child by path, and animation events.
// Read from JSON (see engine/ui/README.md for the format); shared, read-only once loaded.
#include "engine/core/Registry.h"

#include <memory>
#include <string>
#include <vector>

namespace zv {

// What a curve drives on its target object:
//   position / anchoredPosition / scale  local, 2 or 3 numbers (a missing z is left alone)
//   rotation  local degrees;  alpha  its CanvasGroup's, else its graphic's;  color  its graphic's
//   active    the object's own active flag;  sprite  its Image's sprite
enum class AnimProperty { Position, AnchoredPosition, Scale, Rotation, Alpha, Color, Active, Sprite };

struct AnimKey {
    float time = 0;
    float value[4] = {0, 0, 0, 0};
    std::string text; // sprite keys
};

struct AnimCurve {
    std::string path; // "" or "." is the animator's own object
    AnimProperty property = AnimProperty::Position;
    int dims = 1;      // numbers per key
    bool step = false; // hold each key until the next (always for active and sprite)
    std::vector<AnimKey> keys; // sorted by time

    // The value at time t (clamped to the first and last keys).
    void Sample(float t, float out[4]) const;
    // The key in force at time t for stepped curves.
    const AnimKey& KeyAt(float t) const;
};

struct AnimEvent {
    float time = 0;
    std::string method;
    Arg arg; // none, int, float, bool or string (a string reaches object-taking methods as a path)
};

class AnimationClip {
public:
    float length = 0;
    bool loop = false;
    std::vector<AnimCurve> curves;
    std::vector<AnimEvent> events; // sorted by time

    // Null with *error (naming source and place) when the JSON is not a clip.
    static std::shared_ptr<const AnimationClip> Parse(const Json& json, const std::string& source, std::string* error);
    // "anim/PanelOpen" -> assets/anim/PanelOpen.json, loaded once. Null (logged once) on failure.
    static std::shared_ptr<const AnimationClip> Load(const std::string& assetPath);
    static void ClearCache();
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

} // namespace zv
