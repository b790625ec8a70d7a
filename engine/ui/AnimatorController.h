#pragma once
// An animator's state machine as data: parameters, states (each playing a clip) and transitions.
// Shared and read-only once loaded; each Animator keeps its own current state and values.
// In a component's fields it is written as an asset path ("anim/Panel" loads
// assets/anim/Panel.json once) or inline as the controller object itself.
#include "engine/core/Fields.h"
#include "engine/ui/AnimationClip.h"

#include <memory>
#include <string>
#include <vector>

namespace zv {

enum class AnimParamType { Trigger, Bool, Int, Float };

struct AnimParam {
    std::string name;
    AnimParamType type = AnimParamType::Trigger;
    float defaultValue = 0; // bools and triggers as 0 / 1
};

enum class AnimConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimCondition {
    int param = 0;
    AnimConditionMode mode = AnimConditionMode::If;
    float threshold = 0;
};

struct AnimTransition {
    int from = -1; // -1: from any state (never to the state it is already in)
    int to = 0;
    bool hasExitTime = false;
    float exitTime = 1; // normalised time of the source state
    std::vector<AnimCondition> conditions;
};

struct AnimState {
    std::string name;
    AnimationClipRef clip; // may be null: an empty state that holds the pose
    float speed = 1;
};

class AnimatorController {
public:
    std::vector<AnimParam> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions; // any-state ones are tried first, then in file order
    int entry = 0;

    int FindState(const std::string& name) const;
    int FindParam(const std::string& name) const;

    // Null with *error (naming source and place) when the JSON is not a controller.
    static std::shared_ptr<const AnimatorController> Parse(const Json& json, const std::string& source,
                                                           std::string* error);
    // "anim/Panel" -> assets/anim/Panel.json, loaded once. Null (logged once) on failure.
    static std::shared_ptr<const AnimatorController> Load(const std::string& assetPath);
    static void ClearCache();
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

template <>
struct FieldTraits<AnimatorControllerRef> {
    static void Read(const Json& j, AnimatorControllerRef& v, ReadContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return v.reset();
        if (j.is_string()) {
            v = AnimatorController::Load(j.get<std::string>()); // a missing file is logged; no controller
            return;
        }
        std::string error;
        v = AnimatorController::Parse(j, ctx.file + ": " + ctx.place, &error);
        if (!v) ctx.errors.push_back(error);
    }
    static void Copy(const AnimatorControllerRef& s, AnimatorControllerRef& d, CopyContext&) { d = s; }
};

} // namespace zv
