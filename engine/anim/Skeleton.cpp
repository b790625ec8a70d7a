/*
 * Poses one character instance over shared, read-only data. The constructor makes the bone and
 * slot lists match the data index for index, so an index found by name in the data also fits the
 * instance's own lists. Callers change local poses and attachments first; UpdateWorldTransform
 * then turns the local poces into world transforms, and bone positions and draw items are read
 * from those. Attachment pointers refer into the data, which the instance keeps alive through its
 * shared pointer.
 */
#include "engine/anim/Skeleton.h"

#include "engine/core/Log.h"

namespace zv {
namespace {

// Static because skin_ keeps its address for the skeleton's whole life. It has no slots, so Find
// gives null for every index.
const SkinData& EmptySkin() {
    static const SkinData skin{"default", {}};
    return skin;
}

// One shared object for all instances made without data. It holds no skins, which is why the
// constructor needs EmptySkin.
std::shared_ptr<const SkeletonData> EmptyData() {
    static const auto data = [] {
        auto d = std::make_shared<SkeletonData>();
        d->source = "(no skeleton)";
        return std::shared_ptr<const SkeletonData>(d);
    }();
    return data;
}

} // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(data ? std::move(data) : EmptyData()) {
    skin_ = data_->FindSkin("default");
    if (!skin_) skin_ = &EmptySkin();
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        // These pointers stay valid because data_ is const here and is never replaced after
        // construction.
        bones_[i].data = &data_->bones[i];
        bones_[i].parent = data_->bones[i].parent;
    }
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i)
        slots_[i].data = &data_->slots[i];
    SetToSetupPose();
    UpdateWorldTransform({});
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones_) {
        b.x = b.data->x;
        b.y = b.data->y;
        b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX;
        b.scaleY = b.data->scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].color = slots_[i].data->color;
        SetAttachment(int(i), slots_[i].data->attachment);
    }
}

bool Skeleton::SetSkin(std::string_view name) {
    const SkinData* skin = data_->FindSkin(name);
    if (!skin) {
        Log::Warning(data_->source + ": no skin named \"" + std::string(name) + "\"; keeping skin \"" +
                     skin_->name + "\"");
        return false;
    }
    // The skin has to change before the slots are reset, because SetAttachment resolves names
    // through skin_.
    skin_ = skin;
    SetSlotsToSetupPose();
    return true;
}

void Skeleton::SetAttachment(int slot, std::string_view attachment) {
    if (slot < 0 || size_t(slot) >= slots_.size()) return;
    Slot& s = slots_[size_t(slot)];
    // The name is kept even when neither skin has it, so a slot can have a name and still a null
    // attachment.
    s.attachmentName = attachment;
    s.attachment = nullptr;
    if (attachment.empty()) return;
    s.attachment = skin_->Find(slot, attachment);
    if (!s.attachment && skin_->name != "default")
        if (const SkinData* def = data_->FindSkin("default")) s.attachment = def->Find(slot, attachment);
}

void Skeleton::UpdateWorldTransform(const BoneAffine& root) {
    root_ = root;
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        BoneAffine local = BoneAffine::FromTRS({b.x, b.y}, b.rotation, {b.scaleX, b.scaleY});
        // Parents come first in the list (the loader insists), so theirs is already up to date.
        bool hasParent = b.parent >= 0 && size_t(b.parent) < i;
        // The local transform applies first, then the parent's. With bone 1 under bone 0, bone 1
        // ends up as root * local0 * local1.
        b.world = (hasParent ? bones_[size_t(b.parent)].world : root_) * local;
    }
}

Bone* Skeleton::FindBone(std::string_view name) {
    int i = data_->FindBone(name);
    return i < 0 ? nullptr : &bones_[size_t(i)];
}

const Bone* Skeleton::FindBone(std::string_view name) const {
    int i = data_->FindBone(name);
    return i < 0 ? nullptr : &bones_[size_t(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int i = data_->FindSlot(name);
    return i < 0 ? nullptr : &slots_[size_t(i)];
}

Vec2 Skeleton::BoneWorldPosition(std::string_view name) const {
    if (const Bone* b = FindBone(name)) return b->WorldPosition();
    // Followers ask every frame; one line per wrong name is enough.
    if (warnedBones_.emplace(name).second)
        Log::Warning(data_->source + ": no bone named \"" + std::string(name) +
                     "\"; using the skeleton's position");
    return root_.Translation();
}

void Skeleton::CollectDrawItems(std::vector<DrawItem>& out) const {
    out.clear();
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        const AttachmentData* a = s.attachment;
        if (!a || s.data->bone < 0 || size_t(s.data->bone) >= bones_.size()) continue;
        const Bone& bone = bones_[size_t(s.data->bone)];
        DrawItem item;
        item.sprite = a->sprite;
        // An attachment has no scale of its own, so any scaling comes from the bone and its
        // parents.
        item.world = bone.world * BoneAffine::FromTRS({a->x, a->y}, a->rotation, {1, 1});
        item.width = a->width;
        item.height = a->height;
        item.color = s.color;
        // The slot's index, not the item's position in `out`: with slot 1 of three hidden, the two
        // items carry 0 and 2.
        item.slot = int(i);
        out.push_back(item);
    }
}

std::vector<DrawItem> Skeleton::DrawItems() const {
    std::vector<DrawItem> out;
    CollectDrawItems(out);
    return out;
}

} // namespace zv
