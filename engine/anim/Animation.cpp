#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/Skeleton.h"

namespace zv {
namespace {

// Index of the last key at or before `time`, or 0 when time is before the first key.
template <class Key> size_t KeyBefore(const std::vector<Key>& keys, float time) {
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return it == keys.begin() ? 0 : size_t(it - keys.begin()) - 1;
}

// Fraction of the way from key i to key i + 1; 0 when i is held (stepped, last, or before the first).
template <class Key> float Fraction(const std::vector<Key>& keys, size_t i, float time) {
    if (keys[i].stepped || i + 1 >= keys.size() || time <= keys[i].time) return 0;
    float span = keys[i + 1].time - keys[i].time;
    return Clamp01((time - keys[i].time) / span);
}

} // namespace

void Animation::Apply(Skeleton& skeleton, float time) const {
    auto& bones = skeleton.Bones();
    for (const BoneTimeline& tl : boneTimelines) {
        if (tl.bone < 0 || size_t(tl.bone) >= bones.size() || tl.keys.empty()) continue;
        size_t i = KeyBefore(tl.keys, time);
        float f = Fraction(tl.keys, i, time);
        const BoneKey& k0 = tl.keys[i];
        const BoneKey& k1 = tl.keys[std::min(i + 1, tl.keys.size() - 1)];
        float x = Lerp(k0.x, k1.x, f), y = Lerp(k0.y, k1.y, f);
        // Keys are relative to the setup pose: added for rotate and translate, multiplied for scale.
        Bone& b = bones[size_t(tl.bone)];
        switch (tl.property) {
        case BoneProperty::Rotate:
            b.rotation = b.data->rotation + x;
            break;
        case BoneProperty::Translate:
            b.x = b.data->x + x;
            b.y = b.data->y + y;
            break;
        case BoneProperty::Scale:
            b.scaleX = b.data->scaleX * x;
            b.scaleY = b.data->scaleY * y;
            break;
        }
    }

    auto& slots = skeleton.Slots();
    for (const AttachmentTimeline& tl : attachmentTimelines) {
        if (tl.slot < 0 || size_t(tl.slot) >= slots.size() || tl.keys.empty()) continue;
        const AttachmentKey& k = tl.keys[KeyBefore(tl.keys, time)];
        std::string_view name = k.name ? std::string_view(*k.name) : std::string_view();
        // Skip the lookup when nothing changes, which is most frames.
        if (slots[size_t(tl.slot)].attachmentName != name) skeleton.SetAttachment(tl.slot, name);
    }

    for (const ColorTimeline& tl : colorTimelines) {
        if (tl.slot < 0 || size_t(tl.slot) >= slots.size() || tl.keys.empty()) continue;
        size_t i = KeyBefore(tl.keys, time);
        float f = Fraction(tl.keys, i, time);
        const ColorKey& k1 = tl.keys[std::min(i + 1, tl.keys.size() - 1)];
        slots[size_t(tl.slot)].color = Color::Lerp(tl.keys[i].color, k1.color, f);
    }
}

} // namespace zv
