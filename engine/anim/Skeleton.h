#pragma once
// One posed instance of a SkeletonData: the bones' current local pose and world transforms,
// the slots' current attachments and colours, and the active skin.
//
// Per frame: AnimationState::Apply(skeleton), then UpdateWorldTransform(owner's world transform);
// bone positions and draw items read after that.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/BoneAffine.h"
#include "engine/anim/SkeletonData.h"

namespace zv {

struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    // Local pose, relative to the parent bone (or to the skeleton's owner for a root bone).
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    BoneAffine world; // valid after UpdateWorldTransform

    Vec2 WorldPosition() const { return world.Translation(); }
    float WorldRotation() const { return world.RotationDegrees(); }
    // Where the bone's length ends, e.g. the tip of a finger.
    Vec2 WorldTip() const { return world.Apply({data ? data->length : 0.0f, 0}); }
};

struct Slot {
    const SlotData* data = nullptr;
    std::string attachmentName;                 // empty: nothing shown
    const AttachmentData* attachment = nullptr; // resolved through the skin; null draws nothing
    Color color;
};

// One sprite for the renderer. `world` maps the attachment's own frame, in which the sprite is a
// width x height rectangle centred on the origin, to world space.
struct DrawItem {
    std::string_view sprite; // owned by the SkeletonData
    BoneAffine world;
    float width = 0, height = 0;
    Color color;
    int slot = -1; // index of its slot in draw order
};

class Skeleton {
  public:
    // A null data (a failed load) gives an empty skeleton that draws nothing.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *data_; }

    void SetToSetupPose();
    void SetBonesToSetupPose();
    // Attachments and colours back to the slots' setup values, resolved in the current skin.
    void SetSlotsToSetupPose();

    // Switches skins and puts the slots back to their setup attachments in the new one.
    // An unknown name logs a warning, keeps the current skin and returns false.
    bool SetSkin(std::string_view name);
    const std::string& SkinName() const { return skin_->name; }

    // Shows `attachment` (looked up in the current skin, then "default") on a slot; empty hides it.
    void SetAttachment(int slot, std::string_view attachment);

    // Recomputes every bone's world transform; `root` is the owner's world transform.
    void UpdateWorldTransform(const BoneAffine& root);

    Bone* FindBone(std::string_view name);
    const Bone* FindBone(std::string_view name) const;
    Slot* FindSlot(std::string_view name);
    std::vector<Bone>& Bones() { return bones_; }
    const std::vector<Bone>& Bones() const { return bones_; }
    std::vector<Slot>& Slots() { return slots_; }
    const std::vector<Slot>& Slots() const { return slots_; }

    // World position of a bone as of the last UpdateWorldTransform. An unknown name logs a
    // warning once and answers the owner's position.
    Vec2 BoneWorldPosition(std::string_view name) const;

    // Visible slots in draw order. The first form reuses `out` to spare an allocation per frame.
    void CollectDrawItems(std::vector<DrawItem>& out) const;
    std::vector<DrawItem> DrawItems() const;

  private:
    std::shared_ptr<const SkeletonData> data_;
    const SkinData* skin_ = nullptr;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    BoneAffine root_;
    mutable std::set<std::string, std::less<>> warnedBones_;
};

} // namespace zv
