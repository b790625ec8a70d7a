#pragma once
// One named animation: keyframed timelines over bones and slots. Values are sampled
// linearly between keys unless a key is "stepped", which holds it until the next key.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace zv {

class Skeleton;

enum class BoneProperty { Rotate, Translate, Scale };

struct BoneKey {
    float time = 0;
    float x = 0, y = 0; // Rotate keeps its angle in x.
    bool stepped = false;
};

struct BoneTimeline {
    int bone = -1;
    BoneProperty property = BoneProperty::Rotate;
    std::vector<BoneKey> keys; // strictly increasing times
};

struct AttachmentKey {
    float time = 0;
    std::optional<std::string> name; // empty hides the slot
};

struct AttachmentTimeline {
    int slot = -1;
    std::vector<AttachmentKey> keys;
};

struct ColorKey {
    float time = 0;
    Color color;
    bool stepped = false;
};

struct ColorTimeline {
    int slot = -1;
    std::vector<ColorKey> keys;
};

class Animation {
  public:
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> boneTimelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
    std::vector<ColorTimeline> colorTimelines;

    // Poses what the timelines key at `time` (seconds from the animation's start, already
    // wrapped or clamped by the caller). Bones and slots that no timeline keys are left alone.
    // Before a timeline's first key it holds that first key.
    void Apply(Skeleton& skeleton, float time) const;
};

} // namespace zv
