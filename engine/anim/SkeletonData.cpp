/*
 * Holds the name lookups on character data and the two ways to load it. LoadFile reads the whole
 * file and passes the text to Parse, which leaves reading and checking to SkeletonJson::Read and
 * logs its error. Lookups report a miss with -1 or null and log nothing, leaving that to the
 * caller.
 */
#include "engine/anim/SkeletonData.h"

#include <fstream>
#include <sstream>

#include "engine/anim/SkeletonJson.h"
#include "engine/core/Log.h"

namespace zv {

// An index outside this skin's slot list is a plain miss, which also covers a skin without slots.
const AttachmentData* SkinData::Find(int slot, std::string_view attachment) const {
    if (slot < 0 || size_t(slot) >= slots.size()) return nullptr;
    const auto& map = slots[size_t(slot)];
    auto it = map.find(attachment);
    return it == map.end() ? nullptr : &it->second;
}

// A linear search; the reader also uses it while the list is still growing, to find the bones
// added so far.
int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return int(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return int(i);
    return -1;
}

const SkinData* SkeletonData::FindSkin(std::string_view name) const {
    auto it = skins.find(name);
    return it == skins.end() ? nullptr : &it->second;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view text, const std::string& source,
                                                        std::string* error) {
    std::string message;
    auto data = SkeletonJson::Read(text, source, message);
    if (!data) {
        Log::Error("skeleton " + message);
        if (error) *error = message;
    }
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::string message = path + ": cannot open the file";
        Log::Error("skeleton " + message);
        // Parse is not reached on this path, so the error is logged and handed out here.
        if (error) *error = message;
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

} // namespace zv
