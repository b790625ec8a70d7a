/*
 * Turns a character's JSON text into checked SkeletonData, or into a single error text that says
 * where the problem is. Read parses the text and gives the root to a Reader, which fills the data
 * in the order bones, slots, skins, animations, because later parts name earlier ones and those
 * names are looked up at once. Small helpers fetch typed values and pass along a place string for
 * messages. The first problem throws LoadError up to Read, which drops the half-filled data and
 * returns null.
 */
#include "engine/anim/SkeletonJson.h"

#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace zv {
namespace {

using json = nlohmann::json;

// Thrown inside the reader only; Read turns it into the error text.
struct LoadError {
    // Path of the offending value inside the document, built by Join and Indexed.
    std::string place;
    std::string problem;
};

// Never returns, so functions that give a value, such as ParseColor and ParseCurve, can end in a
// call to it, and callers need no check afterwards.
[[noreturn]] void Fail(const std::string& place, std::string problem) {
    throw LoadError{place, std::move(problem)};
}

// An empty place means the top level, where the key stands alone without a leading dot.
std::string Join(const std::string& place, std::string_view key) {
    return place.empty() ? std::string(key) : place + "." + std::string(key);
}

// Place 'bones', index 2 and name 'arm' give 'bones[2] (arm)'; without a name the part in brackets
// is left out.
std::string Indexed(const std::string& place, size_t i, const std::string& name = {}) {
    std::string s = place + "[" + std::to_string(i) + "]";
    if (!name.empty()) s += " (" + name + ")";
    return s;
}

std::string TypeName(const json& j) {
    return j.type_name();
}

// Every number of a skeleton is a coordinate, a size, an angle, a scale or a time: finite and
// within the world bound, so no pose can carry a sprite to infinity.
float ToFloat(const json& j, const std::string& place) {
    if (!j.is_number()) Fail(place, "expected a number, got " + TypeName(j));
    // Read as double so that the bound is tested before the value is narrowed to float.
    double v = j.get<double>();
    // Needs its own test: NaN compares false with everything, so the bound check below would let
    // it through.
    if (!std::isfinite(v)) Fail(place, "number is not finite");
    if (std::fabs(v) > kWorldBound) Fail(place, "number beyond the world bound " + std::to_string(int(kWorldBound)));
    return float(v);
}

// A missing key and an explicit null both give the fallback. A value of the wrong type is an error
// and never falls back.
float Number(const json& obj, std::string_view key, float fallback, const std::string& place) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    return ToFloat(*it, Join(place, key));
}

// For an optional text, missing, null and empty all come back as an empty string, so callers only
// test for empty. A required text fails in all three cases.
std::string Text(const json& obj, std::string_view key, const std::string& place, bool required) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
        if (required) Fail(Join(place, key), "missing");
        return {};
    }
    if (!it->is_string()) Fail(Join(place, key), "expected a string, got " + TypeName(*it));
    std::string s = it->get<std::string>();
    if (required && s.empty()) Fail(Join(place, key), "must not be empty");
    return s;
}

// Returns a pointer into the parsed document, so it is usable only while the root lives. Missing
// and null give nullptr; any other type than the one asked for fails.
const json* Optional(const json& obj, std::string_view key, json::value_t type, const std::string& place) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    if (it->type() != type)
        Fail(Join(place, key), std::string("expected ") + json(type).type_name() + ", got " + TypeName(*it));
    return &*it;
}

void ExpectObject(const json& j, const std::string& place) {
    if (!j.is_object()) Fail(place, "expected an object, got " + TypeName(j));
}

// Gives 0 to 15 for a digit in either case, or -1 for any other character.
int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// "rrggbb", "rrggbbaa" or [r, g, b(, a)] in 0..1.
Color ParseColor(const json& j, const std::string& place) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 6 && s.size() != 8) Fail(place, "colour \"" + s + "\" must be rrggbb or rrggbbaa");
        // Alpha starts at 1, so the forms without alpha are opaque.
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < s.size(); i += 2) {
            // The length is already known to be 6 or 8, so there is a second digit at i + 1.
            int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) Fail(place, "colour \"" + s + "\" is not hexadecimal");
            // Each pair fills one channel: in 'ff8000' the pair '80' is 8 * 16 + 0 = 128, and 128
            // / 255 is about 0.502, so the colour is (1, 0.502, 0, 1).
            v[i / 2] = float(hi * 16 + lo) / 255.0f;
        }
        return {v[0], v[1], v[2], v[3]};
    }
    if (j.is_array()) {
        if (j.size() != 3 && j.size() != 4) Fail(place, "colour needs 3 or 4 numbers");
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            v[i] = ToFloat(j[i], Indexed(place, i));
            // Checked per channel, so the message points at the element, for example index 3 for a
            // bad alpha.
            if (v[i] < 0 || v[i] > 1) Fail(Indexed(place, i), "colour channels go from 0 to 1");
        }
        return {v[0], v[1], v[2], v[3]};
    }
    Fail(place, "expected a colour (\"rrggbbaa\" or an array), got " + TypeName(j));
}

// True means stepped, false means linear. A key without a curve is linear, and an unknown word is
// an error instead of a silent default.
bool ParseCurve(const json& key, const std::string& place) {
    std::string curve = Text(key, "curve", place, false);
    if (curve.empty() || curve == "linear") return false;
    if (curve == "stepped") return true;
    Fail(Join(place, "curve"), "unknown curve \"" + curve + "\" (linear or stepped)");
}

class Reader {
  public:
    // Keeps a reference only; the data must outlive the reader, which Read ensures by using a
    // temporary one.
    explicit Reader(SkeletonData& data) : data_(data) {}

    void Read(const json& root) {
        ExpectObject(root, "top level");
        ReadBones(root);
        ReadSlots(root);
        ReadSkins(root);
        ReadAnimations(root);
        // Has to run last, since it searches the finished skins, including the default one that
        // ReadSkins may add.
        WarnOrphanAttachments();
    }

  private:
    SkeletonData& data_;

    void ReadBones(const json& root) {
        const json* bones = Optional(root, "bones", json::value_t::array, "");
        // Missing, null and an empty array are all refused here, so data that was read
        // successfully has at least one bone.
        if (!bones || bones->empty()) Fail("bones", "a skeleton needs at least one bone");
        for (size_t i = 0; i < bones->size(); ++i) {
            const json& j = (*bones)[i];
            std::string place = Indexed("bones", i);
            ExpectObject(j, place);
            BoneData b;
            b.name = Text(j, "name", place, true);
            // The name is known from here on, so later messages carry it beside the index.
            place = Indexed("bones", i, b.name);
            // Names are the only link from slots, children and timelines to a bone, and FindBone
            // returns the first match, so a second bone of the same name could not be reached.
            if (data_.FindBone(b.name) >= 0) Fail(place, "duplicate bone name \"" + b.name + "\"");
            std::string parent = Text(j, "parent", place, false);
            if (!parent.empty()) {
                // The search sees only the bones added so far, and this bone is not among them. A
                // parent index is therefore smaller than the child's own, which rules out cycles
                // and lets UpdateWorldTransform finish in one pass.
                b.parent = data_.FindBone(parent);
                if (b.parent < 0)
                    Fail(Join(place, "parent"), "unknown parent bone \"" + parent +
                                                    "\" (a parent must be listed before its children)");
            }
            b.x = Number(j, "x", 0, place);
            b.y = Number(j, "y", 0, place);
            b.rotation = Number(j, "rotation", 0, place);
            // A scale left out is 1, leaving the size as it is, while offsets, angle and length
            // default to 0.
            b.scaleX = Number(j, "scaleX", 1, place);
            b.scaleY = Number(j, "scaleY", 1, place);
            b.length = Number(j, "length", 0, place);
            data_.bones.push_back(std::move(b));
        }
    }

    void ReadSlots(const json& root) {
        const json* slots = Optional(root, "slots", json::value_t::array, "");
        if (!slots) return;
        for (size_t i = 0; i < slots->size(); ++i) {
            const json& j = (*slots)[i];
            std::string place = Indexed("slots", i);
            ExpectObject(j, place);
            SlotData s;
            s.name = Text(j, "name", place, true);
            place = Indexed("slots", i, s.name);
            if (data_.FindSlot(s.name) >= 0) Fail(place, "duplicate slot name \"" + s.name + "\"");
            std::string bone = Text(j, "bone", place, true);
            // Unlike a bone's parent, the bone of a slot is required, and all bones are already
            // loaded, so their order does not matter here.
            s.bone = data_.FindBone(bone);
            if (s.bone < 0) Fail(Join(place, "bone"), "unknown bone \"" + bone + "\"");
            // Kept as a name, not checked here: the skins are read later, and which attachment it
            // means depends on the active skin.
            s.attachment = Text(j, "attachment", place, false);
            if (auto it = j.find("color"); it != j.end() && !it->is_null())
                s.color = ParseColor(*it, Join(place, "color"));
            // The order in the file becomes the draw order, and the position becomes the index
            // used by skins and timelines.
            data_.slots.push_back(std::move(s));
        }
    }

    void ReadSkins(const json& root) {
        if (const json* skins = Optional(root, "skins", json::value_t::object, "")) {
            for (auto& [skinName, skinJson] : skins->items()) {
                std::string place = Join("skins", skinName);
                ExpectObject(skinJson, place);
                SkinData skin;
                skin.name = skinName;
                // One map per slot even where the skin has nothing for it, so skins share the slot
                // indices. This is why slots must be read before skins.
                skin.slots.resize(data_.slots.size());
                for (auto& [slotName, slotJson] : skinJson.items()) {
                    std::string slotPlace = Join(place, slotName);
                    int slot = data_.FindSlot(slotName);
                    if (slot < 0) Fail(slotPlace, "unknown slot \"" + slotName + "\"");
                    ExpectObject(slotJson, slotPlace);
                    for (auto& [attName, attJson] : slotJson.items()) {
                        std::string attPlace = Join(slotPlace, attName);
                        ExpectObject(attJson, attPlace);
                        AttachmentData a;
                        a.name = attName;
                        a.sprite = Text(attJson, "sprite", attPlace, true);
                        a.x = Number(attJson, "x", 0, attPlace);
                        a.y = Number(attJson, "y", 0, attPlace);
                        a.rotation = Number(attJson, "rotation", 0, attPlace);
                        a.width = Number(attJson, "width", 1, attPlace);
                        a.height = Number(attJson, "height", 1, attPlace);
                        // Zero is allowed; SkeletonAnimation::Draw skips an attachment with no
                        // area.
                        if (a.width < 0 || a.height < 0)
                            Fail(attPlace, "width and height must not be negative");
                        skin.slots[size_t(slot)].emplace(attName, std::move(a));
                    }
                }
                data_.skins.emplace(skinName, std::move(skin));
            }
        }
        // Lookups fall back to "default", so make sure there always is one.
        if (!data_.skins.contains("default")) {
            SkinData def;
            def.name = "default";
            // The maps stay empty, so each lookup in this skin is a miss and the slot shows
            // nothing.
            def.slots.resize(data_.slots.size());
            data_.skins.emplace("default", std::move(def));
        }
    }

    // Keys must start at or after 0 and strictly increase; returns the last time.
    template <class Key> float CheckTimes(const std::vector<Key>& keys, const std::string& place) {
        // Only a starting value: the order test begins with the second key, so the first one needs
        // just to be non-negative.
        float last = -1;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].time < 0)
                Fail(Indexed(place, i), "bad key time " + std::to_string(keys[i].time) + " (negative)");
            // Equal times are refused too, so neighbouring keys always have a gap between them.
            // Times 0, 0.5, 0.5 fail at index 2.
            if (i > 0 && keys[i].time <= last)
                Fail(Indexed(place, i), "bad key times: " + std::to_string(keys[i].time) +
                                            " does not come after " + std::to_string(last));
            last = keys[i].time;
        }
        // An empty list gives 0, which leaves the caller's running maximum unchanged.
        return keys.empty() ? 0 : last;
    }

    const json& KeyArray(const json& j, const std::string& place) {
        if (!j.is_array()) Fail(place, "expected an array of keys, got " + TypeName(j));
        return j;
    }

    // lastTime goes in and out: each timeline can only raise it, and ReadAnimations uses the final
    // value for the duration.
    void ReadBoneTimelines(const json& bones, const std::string& place, Animation& anim, float& lastTime) {
        for (auto& [boneName, boneJson] : bones.items()) {
            std::string bonePlace = Join(place, boneName);
            int bone = data_.FindBone(boneName);
            if (bone < 0) Fail(bonePlace, "unknown bone \"" + boneName + "\"");
            ExpectObject(boneJson, bonePlace);
            for (auto& [kind, keysJson] : boneJson.items()) {
                std::string tlPlace = Join(bonePlace, kind);
                BoneTimeline tl;
                tl.bone = bone;
                // Stands in for an x or y missing from a key: 0 for a translation, 1 for a scale,
                // as a scale of 0 would flatten the bone.
                float fallback = 0;
                if (kind == "rotate")
                    tl.property = BoneProperty::Rotate;
                else if (kind == "translate")
                    tl.property = BoneProperty::Translate;
                else if (kind == "scale")
                    tl.property = BoneProperty::Scale, fallback = 1;
                else
                    Fail(tlPlace, "unknown bone timeline \"" + kind + "\" (rotate, translate or scale)");
                const json& keys = KeyArray(keysJson, tlPlace);
                for (size_t i = 0; i < keys.size(); ++i) {
                    std::string keyPlace = Indexed(tlPlace, i);
                    ExpectObject(keys[i], keyPlace);
                    BoneKey k;
                    k.time = Number(keys[i], "time", 0, keyPlace);
                    if (tl.property == BoneProperty::Rotate) {
                        // A rotation has one value, stored in x; y keeps its default.
                        k.x = Number(keys[i], "angle", 0, keyPlace);
                    } else {
                        k.x = Number(keys[i], "x", fallback, keyPlace);
                        k.y = Number(keys[i], "y", fallback, keyPlace);
                    }
                    k.stepped = ParseCurve(keys[i], keyPlace);
                    tl.keys.push_back(k);
                }
                // The times must be checked before the next line moves the keys away.
                lastTime = std::max(lastTime, CheckTimes(tl.keys, tlPlace));
                // Timelines without keys are dropped, so those that are kept have at least a first
                // key.
                if (!tl.keys.empty()) anim.boneTimelines.push_back(std::move(tl));
            }
        }
    }

    // Works like ReadBoneTimelines, but the two kinds have different key types, so each branch
    // builds its own timeline and adds it to its own list.
    void ReadSlotTimelines(const json& slots, const std::string& place, Animation& anim, float& lastTime) {
        for (auto& [slotName, slotJson] : slots.items()) {
            std::string slotPlace = Join(place, slotName);
            int slot = data_.FindSlot(slotName);
            if (slot < 0) Fail(slotPlace, "unknown slot \"" + slotName + "\"");
            ExpectObject(slotJson, slotPlace);
            for (auto& [kind, keysJson] : slotJson.items()) {
                std::string tlPlace = Join(slotPlace, kind);
                const json& keys = KeyArray(keysJson, tlPlace);
                if (kind == "attachment") {
                    AttachmentTimeline tl;
                    tl.slot = slot;
                    for (size_t i = 0; i < keys.size(); ++i) {
                        std::string keyPlace = Indexed(tlPlace, i);
                        ExpectObject(keys[i], keyPlace);
                        AttachmentKey k;
                        k.time = Number(keys[i], "time", 0, keyPlace);
                        std::string name = Text(keys[i], "name", keyPlace, false);
                        // A missing, null or empty name leaves the key's name at its default.
                        // Attachment keys have no curve to read.
                        if (!name.empty()) k.name = name;
                        tl.keys.push_back(std::move(k));
                    }
                    lastTime = std::max(lastTime, CheckTimes(tl.keys, tlPlace));
                    if (!tl.keys.empty()) anim.attachmentTimelines.push_back(std::move(tl));
                } else if (kind == "color") {
                    ColorTimeline tl;
                    tl.slot = slot;
                    for (size_t i = 0; i < keys.size(); ++i) {
                        std::string keyPlace = Indexed(tlPlace, i);
                        ExpectObject(keys[i], keyPlace);
                        ColorKey k;
                        k.time = Number(keys[i], "time", 0, keyPlace);
                        auto it = keys[i].find("color");
                        // A colour has no fallback, unlike the other values of a key. An explicit
                        // null passes this test but is refused by ParseColor as the wrong type.
                        if (it == keys[i].end()) Fail(Join(keyPlace, "color"), "missing");
                        k.color = ParseColor(*it, Join(keyPlace, "color"));
                        k.stepped = ParseCurve(keys[i], keyPlace);
                        tl.keys.push_back(k);
                    }
                    lastTime = std::max(lastTime, CheckTimes(tl.keys, tlPlace));
                    if (!tl.keys.empty()) anim.colorTimelines.push_back(std::move(tl));
                } else {
                    Fail(tlPlace, "unknown slot timeline \"" + kind + "\" (attachment or color)");
                }
            }
        }
    }

    void ReadAnimations(const json& root) {
        const json* anims = Optional(root, "animations", json::value_t::object, "");
        if (!anims) return;
        for (auto& [name, animJson] : anims->items()) {
            std::string place = Join("animations", name);
            ExpectObject(animJson, place);
            Animation anim;
            anim.name = name;
            float lastTime = 0;
            if (const json* bones = Optional(animJson, "bones", json::value_t::object, place))
                ReadBoneTimelines(*bones, Join(place, "bones"), anim, lastTime);
            if (const json* slots = Optional(animJson, "slots", json::value_t::object, place))
                ReadSlotTimelines(*slots, Join(place, "slots"), anim, lastTime);
            // The last key sets the length unless the file gives one. With a last key at 1.5, no
            // entry means 1.5, an entry of 2 adds half a second after that key, and an entry of 1
            // is an error.
            anim.duration = lastTime;
            if (animJson.contains("duration")) {
                float d = Number(animJson, "duration", 0, place);
                if (d < 0) Fail(Join(place, "duration"), "must not be negative");
                if (d < lastTime)
                    Fail(Join(place, "duration"), "bad key times: a key at " + std::to_string(lastTime) +
                                                      " s lies past the duration " + std::to_string(d) +
                                                      " s");
                anim.duration = d;
            }
            data_.animations.emplace(name, std::move(anim));
        }
    }

    // Not an error (a named skin may add it later), but usually a typo worth a line in the log.
    void WarnOrphanAttachments() const {
        for (size_t i = 0; i < data_.slots.size(); ++i) {
            const SlotData& s = data_.slots[i];
            if (s.attachment.empty()) continue;
            bool found = false;
            // One skin that has it is enough, because the setup attachment may be meant for a
            // named skin only.
            for (auto& [name, skin] : data_.skins)
                found = found || skin.Find(int(i), s.attachment);
            if (!found)
                Log::Warning(data_.source + ": " + Indexed("slots", i, s.name) + ": attachment \"" +
                             s.attachment + "\" is in no skin; the slot draws nothing");
        }
    }
};

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is what helps.
std::string StripJsonPrefix(const std::string& what) {
    // A message such as '[json.exception.parse_error.101] parse error' becomes 'parse error'. Text
    // without the leading bracket or the closing '] ' is returned whole.
    if (!what.empty() && what[0] == '[') {
        auto close = what.find("] ");
        if (close != std::string::npos) return what.substr(close + 2);
    }
    return what;
}

} // namespace

std::shared_ptr<SkeletonData> SkeletonJson::Read(std::string_view text, const std::string& source,
                                                 std::string& error) {
    auto data = std::make_shared<SkeletonData>();
    // Set before reading, because the warnings about attachments already print it.
    data->source = source;
    try {
        json root = json::parse(text.begin(), text.end());
        // Fills data in place; if it throws, the handlers return null and the partly filled object
        // is freed with the last pointer to it.
        Reader(*data).Read(root);
    } catch (const LoadError& e) {
        // LoadError does not derive from std::exception, so it needs a handler of its own. For the
        // others the order counts: json::exception derives from std::exception and must be caught
        // before it.
        error = source + ": " + e.place + ": " + e.problem;
        return nullptr;
    } catch (const json::exception& e) {
        error = source + ": not valid JSON: " + StripJsonPrefix(e.what());
        return nullptr;
    } catch (const std::exception& e) {
        // Takes what is left, such as a failed allocation, so that the caller gets an error text
        // and null here too.
        error = source + ": " + e.what();
        return nullptr;
    }
    return data;
}

} // namespace zv
