#pragma once
// A skeleton on a scene object: loads its character file, plays a starting animation, advances
// once a frame on game or unscaled time, poses the bones under the object's world transform and
// draws its slots' sprites, sorted like any other renderer.
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Ref.h"
#include "engine/render/scene/Renderer.h"
#include "engine/render/scene/Sprite.h"
#include "engine/render/scene/TimeMode.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zv {

class SkeletonAnimation : public Renderer {
public:
    std::string dataFile;      // under the asset folder, e.g. "characters/hero.json"
    std::string animationName; // started on track 0 when created; empty: none
    bool loop = true;
    std::string skin;          // empty: "default"
    TimeMode timeMode = TimeMode::Scaled;
    Color color = Color::White(); // multiplies every slot's colour
    // The slots from `frontSlot` on (in draw order) make a second pass at their own place in the sort,
    // so something can be drawn over the character's body and under its head. Empty: one pass.
    std::string frontSlot;
    SortingLayer frontLayer = SortingLayer::Default;
    int frontOrder = 0;

    SkeletonAnimation();
    ~SkeletonAnimation() override;

    // A missing or bad file leaves an empty skeleton that draws nothing (the reason is logged).
    bool IsLoaded() const { return loaded_; }
    zv::AnimationState& AnimationState() { return *state_; }
    const zv::AnimationState& AnimationState() const { return *state_; }
    zv::Skeleton& Skeleton() { return *skeleton_; }
    // Includes the object's current transform, also when it moved since the last frame.
    Vec3 BoneWorldPosition(const std::string& bone) const;
    // Puts the slots back to their setup look in the new skin; an unknown name keeps the old one.
    void SetSkin(const std::string& name);
    void SetToSetupPose();
    // While `by` is active and enabled these slots are left out: it draws that part instead (the
    // game's arm line in place of the drawn arm). When it is hidden or gone, the slots draw again.
    void SetStandIn(std::vector<std::string> slots, Renderer* by);
    bool StoodIn(int slot) const;

    void OnCreated() override;
    void OnAnimate() override;
    // Every frame while its animation moves; a held pose needs none.
    double NextWake(double now, double fullFrame) const override;
    void Draw(RenderContext& ctx) override;
    int PassCount() const override { return frontSlot.empty() ? 1 : 2; }
    SortPlace PassPlace(int pass) const override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Renderer>()
            .Field("dataFile", &SkeletonAnimation::dataFile)
            .Field("animationName", &SkeletonAnimation::animationName)
            .Field("loop", &SkeletonAnimation::loop)
            .Field("skin", &SkeletonAnimation::skin)
            .Field("timeMode", &SkeletonAnimation::timeMode)
            .Field("color", &SkeletonAnimation::color)
            .Field("frontSlot", &SkeletonAnimation::frontSlot)
            .Field("frontLayer", &SkeletonAnimation::frontLayer)
            .Field("frontOrder", &SkeletonAnimation::frontOrder)
            .Method("SetSkin", &SkeletonAnimation::SetSkin)
            .Method("SetToSetupPose", &SkeletonAnimation::SetToSetupPose);
    }

private:
    std::unique_ptr<zv::Skeleton> skeleton_;
    std::unique_ptr<zv::AnimationState> state_;
    bool loaded_ = false;
    std::vector<DrawItem> items_;
    std::unordered_map<std::string, SpriteTextureSlot> textures_;
    std::vector<std::string> standInSlots_;
    Ref<Renderer> standIn_;
    // The index of the first front slot; -1 when frontSlot names no slot (all in pass 0).
    int FrontIndex() const;

    void Pose() const;
};

// Registers SkeletonAnimation (call after RegisterRenderTypes, which registers its base).
void RegisterAnimTypes();

} // namespace zv
