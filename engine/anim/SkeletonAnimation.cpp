/*
 * Puts an animated skeleton on a scene object. OnCreated fetches the character data from a cache
 * shared by all instances and builds the skeleton and the animation state on it. OnAnimate
 * advances the state, applies it to the local poses and then computes world transforms through
 * Pose; Draw poses again, collects the visible slots and draws those that belong to the current
 * pass. Until a load succeeds, loaded_ stays false and animating and drawing do nothing.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

#include <map>

namespace zv {
namespace {

// Characters are shared by every copy that shows them; a failed load is remembered too, so
// its error is logged once.
std::shared_ptr<const SkeletonData> LoadShared(const std::string& assetPath) {
    // Keyed by the resolved file, so asset paths that lead to the same file share one entry.
    // Entries are never dropped, so a file is read at most once per run.
    static std::map<std::string, std::shared_ptr<const SkeletonData>> cache;
    std::string file = Sprite::FileOf(assetPath);
    auto it = cache.find(file);
    if (it != cache.end()) return it->second;
    auto data = SkeletonData::LoadFile(file);
    cache[file] = data;
    return data;
}

// b and c are passed crosswise here and in FromBone. Change the two together: Pose sends the
// object's matrix in through this one, and Draw brings bone transforms out through the other.
BoneAffine ToBone(const Affine2& m) { return {m.a, m.c, m.b, m.d, m.tx, m.ty}; }
Affine2 FromBone(const BoneAffine& m) { return {m.a, m.c, m.b, m.d, m.tx, m.ty}; }

} // namespace

// Both members start out on null data, so the accessors have an object to return before OnCreated
// or after a failed load.
SkeletonAnimation::SkeletonAnimation()
    : skeleton_(std::make_unique<zv::Skeleton>(nullptr)), state_(std::make_unique<zv::AnimationState>(nullptr)) {
    JoinAnimationPass();
}

SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::OnCreated() {
    if (dataFile.empty()) {
        Log::Warning("skeleton on " + Obj().Describe() + ": no data file; it draws nothing");
        return;
    }
    auto data = LoadShared(dataFile);
    if (!data) return; // logged by the loader
    // Replaces the objects made by the constructor, so references taken from the accessors before
    // this point must not be kept.
    skeleton_ = std::make_unique<zv::Skeleton>(data);
    state_ = std::make_unique<zv::AnimationState>(data);
    loaded_ = true;
    // The skin comes before Apply because switching skins resets the slots, which would undo
    // attachments and colours set by the animation.
    if (!skin.empty()) skeleton_->SetSkin(skin);
    if (!animationName.empty()) state_->SetAnimation(0, animationName, loop);
    // Posed at once, so bones can be read before the first frame.
    state_->Apply(*skeleton_);
    Pose();
}

// Const although it updates the skeleton behind the pointer; this lets the const BoneWorldPosition
// refresh the bones first.
void SkeletonAnimation::Pose() const { skeleton_->UpdateWorldTransform(ToBone(Obj().WorldMatrix())); }

Vec3 SkeletonAnimation::BoneWorldPosition(const std::string& bone) const {
    Pose();
    Vec2 p = skeleton_->BoneWorldPosition(bone);
    return {p.x, p.y, Obj().Position().z};
}

void SkeletonAnimation::SetSkin(const std::string& name) {
    // The field changes only on success, so it keeps naming a skin that was really applied.
    if (skeleton_->SetSkin(name)) skin = name;
}

void SkeletonAnimation::SetToSetupPose() {
    skeleton_->SetToSetupPose();
    Pose();
}

void SkeletonAnimation::SetStandIn(std::vector<std::string> slots, Renderer* by) {
    for (const std::string& name : slots)
        if (loaded_ && skeleton_->Data().FindSlot(name) < 0)
            Log::Warning("skeleton on " + Obj().Describe() + ": no slot named \"" + name + "\" to stand in for");
    // Unknown names are stored as well; they match no slot in StoodIn.
    standInSlots_ = std::move(slots);
    standIn_ = Ref<Renderer>(by);
}

bool SkeletonAnimation::StoodIn(int slot) const {
    Renderer* by = standIn_.Get();
    if (!by || !by->IsActiveAndEnabled() || !loaded_ || slot < 0) return false;
    const auto& slots = skeleton_->Slots();
    if (size_t(slot) >= slots.size() || !slots[size_t(slot)].data) return false;
    const std::string& name = slots[size_t(slot)].data->name;
    for (const std::string& s : standInSlots_)
        if (s == name) return true;
    return false;
}

int SkeletonAnimation::FrontIndex() const {
    if (frontSlot.empty() || !loaded_) return -1;
    return skeleton_->Data().FindSlot(frontSlot);
}

SortPlace SkeletonAnimation::PassPlace(int pass) const {
    if (pass == 0) return {sortingLayer, sortingOrder};
    return {frontLayer, frontOrder};
}

void SkeletonAnimation::OnAnimate() {
    if (!loaded_) return;
    state_->Update(FrameTime(timeMode));
    state_->Apply(*skeleton_);
    Pose();
}

double SkeletonAnimation::NextWake(double now, double) const {
    if (!loaded_ || !state_->Moving()) return kNoWake;
    // With game time stopped, a moving animation would not advance, so no frame is asked for.
    if (timeMode == TimeMode::Scaled && !(Time::TimeScale() > 0)) return kNoWake;
    return now;
}

void SkeletonAnimation::Draw(RenderContext& ctx) {
    if (!loaded_ || !(color.a > 0)) return;
    Vec3 scale = Obj().LossyScale();
    // A scale near zero on any axis, z included, hides the whole skeleton.
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f || std::fabs(scale.z) < 1e-6f) return;
    Pose();
    skeleton_->CollectDrawItems(items_);
    // Without a front slot (or one the file lacks) everything is drawn in pass 0.
    const int front = FrontIndex();
    for (const DrawItem& item : items_) {
        // With the front slot at index 5, slots 0 to 4 go to pass 0 and slots from 5 on to pass 1.
        bool inFront = front >= 0 && item.slot >= front;
        if (inFront != (ctx.pass == 1)) continue;
        if (StoodIn(item.slot)) continue;
        if (!(item.width > 0) || !(item.height > 0)) continue;
        Color c{item.color.r * color.r, item.color.g * color.g, item.color.b * color.b, item.color.a * color.a};
        if (!(c.a > 0)) continue;
        Affine2 toScreen = ctx.view * FromBone(item.world);
        float det = toScreen.Determinant();
        if (!std::isfinite(det) || std::fabs(det) < 1e-12f) continue;
        std::string path(item.sprite);
        // The root of the determinant is the mean linear scale. At a uniform scale of 2 the
        // determinant is 4, so an item 100 high asks for a texture for height 200.
        TexturePtr tex = textures_[path].Get(ctx.device, path, item.height * std::sqrt(std::fabs(det)));
        // Both sizes are divisors in the draw call below, so zero must not get past here.
        if (!tex || !(tex->Width() > 0) || !(tex->Height() > 0)) continue;
        // The attachment frame is y up; the texture's rows go down.
        ctx.device.DrawTexture(tex, toScreen * Affine2::Scale({item.width / tex->Width(), -item.height / tex->Height()}), c);
    }
}

void RegisterAnimTypes() { Registry::Get().Add<SkeletonAnimation>("SkeletonAnimation"); }

} // namespace zv
