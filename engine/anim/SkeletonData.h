#pragma once
// The shared, read-only description of a character: bones, slots, skins and animations.
// Loaded once from JSON (format in engine/anim/README.md) and shared by every Skeleton and
// AnimationState made from it.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Math.h"

namespace zv {

struct BoneData {
    std::string name;
    int parent = -1; // index into SkeletonData::bones; parents always come first
    float x = 0, y = 0;
    float rotation = 0; // degrees
    float scaleX = 1, scaleY = 1;
    float length = 0;
};

struct SlotData {
    std::string name;
    int bone = -1;
    std::string attachment; // setup attachment name; empty shows nothing
    Color color;
};

struct AttachmentData {
    std::string name;
    std::string sprite;
    float x = 0, y = 0; // offset in the bone's frame
    float rotation = 0; // degrees, in the bone's frame
    float width = 1, height = 1;
};

struct SkinData {
    std::string name;
    // One map per slot (indexed like SkeletonData::slots): attachment name -> attachment.
    std::vector<std::map<std::string, AttachmentData, std::less<>>> slots;

    const AttachmentData* Find(int slot, std::string_view attachment) const;
};

class SkeletonData {
  public:
    std::string source; // the file it came from, for messages
    std::vector<BoneData> bones;
    std::vector<SlotData> slots; // in draw order
    std::map<std::string, SkinData, std::less<>> skins;
    std::map<std::string, Animation, std::less<>> animations;

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const SkinData* FindSkin(std::string_view name) const;
    const Animation* FindAnimation(std::string_view name) const;

    // Reads and validates a skeleton file. On any problem it logs one error naming the file and
    // the place, fills *error when given, and returns null; callers treat null as "no skeleton".
    static std::shared_ptr<const SkeletonData> LoadFile(const std::string& path,
                                                        std::string* error = nullptr);
    // Same, from text already in memory; `source` names it in messages.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view text, const std::string& source,
                                                     std::string* error = nullptr);
};

} // namespace zv
