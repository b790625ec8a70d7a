/*
 * Turns clip JSON into a checked, shared clip and evaluates its curves. Load looks in a cache by
 * asset path, and on a miss reads the file and passes it to Parse, whose reader stops at the first
 * problem and records where it was. The reader guarantees what sampling relies on: each curve has
 * at least one key, key times do not go backwards, and a curve's vector keys have equal sizes.
 * Curves and events are read before the length, which may be derived from them.
 */
#include "engine/ui/AnimationClip.h"

#include "engine/core/Assets.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

#include "engine/core/FileReader.h"

#include <algorithm>
#include <map>

namespace zv {

// Fills all four outputs whatever the curve's dims, so callers pick the ones they need; a curve
// without keys gives zeros. Outside the key range the nearest end key is used, and in between each
// number is interpolated linearly.
void AnimCurve::Sample(float t, float out[4]) const {
    for (int i = 0; i < 4; ++i) out[i] = 0;
    if (keys.empty()) return;
    if (step || t <= keys.front().time || keys.size() == 1) {
        const AnimKey& k = step ? KeyAt(t) : keys.front();
        for (int i = 0; i < 4; ++i) out[i] = k.value[i];
        return;
    }
    if (t >= keys.back().time) {
        for (int i = 0; i < 4; ++i) out[i] = keys.back().value[i];
        return;
    }
    // The returns above leave only times strictly between the first and last keys, so next is
    // neither begin nor end. With keys 0 at time 0 and 10 at time 2, t = 0.5 gives u = 0.25 and
    // the value 2.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimKey& k) { return v < k.time; });
    const AnimKey& b = *next;
    const AnimKey& a = *(next - 1);
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1;
    for (int i = 0; i < 4; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * u;
}

// Finds the last key whose time is at or before t, so of several keys at the same time the last
// listed wins. Before the first key it returns that first key. The list must not be empty, as a
// reference to one of its elements is returned.
const AnimKey& AnimCurve::KeyAt(float t) const {
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimKey& k) { return v < k.time; });
    return next == keys.begin() ? keys.front() : *(next - 1);
}

namespace {

struct PropertyInfo {
    const char* name;
    AnimProperty property;
};
constexpr PropertyInfo kProperties[] = {
    {"position", AnimProperty::Position}, {"anchoredPosition", AnimProperty::AnchoredPosition},
    {"scale", AnimProperty::Scale},       {"rotation", AnimProperty::Rotation},
    {"alpha", AnimProperty::Alpha},       {"color", AnimProperty::Color},
    {"active", AnimProperty::Active},     {"sprite", AnimProperty::Sprite},
};

// Every number of a clip is finite; positions and scales stay inside the world.
struct ClipReader : FileReader {
    // The out array needs room for v.size() floats, so callers check the element count before
    // calling.
    bool Numbers(const Json& v, float* out, const std::string& place, float bound = kWorldBound) {
        for (size_t i = 0; i < v.size(); ++i)
            if (!Number(v[i], out[i], place + "[" + std::to_string(i) + "]", bound)) return false;
        return true;
    }

    bool ReadValue(const Json& v, AnimCurve& c, AnimKey& k, const std::string& place) {
        // The curve's property decides which JSON form is valid, so ReadCurve must set it before
        // reading a key. Sprite keys fill only text; the others fill value.
        switch (c.property) {
        case AnimProperty::Active:
            if (!v.is_boolean()) return Fail(place, "expected true or false");
            k.value[0] = v.get<bool>() ? 1.0f : 0.0f;
            return true;
        case AnimProperty::Sprite:
            if (!v.is_string()) return Fail(place, "expected a sprite path");
            k.text = v.get<std::string>();
            return true;
        case AnimProperty::Rotation: return Number(v, k.value[0], place);
        case AnimProperty::Alpha: return Number(v, k.value[0], place, 1.0f) && (k.value[0] >= 0 || Fail(place, "alpha goes from 0 to 1"));
        case AnimProperty::Color: {
            Color col;
            if (v.is_string()) {
                if (!ParseHexColor(v.get<std::string>(), col)) return Fail(place, "bad colour text");
            } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
                // A colour of three numbers is opaque: [1, 0.5, 0] becomes 1, 0.5, 0, 1.
                float c[4] = {0, 0, 0, 1};
                if (!Numbers(v, c, place, 1.0f)) return false;
                col = {c[0], c[1], c[2], c[3]};
            } else {
                return Fail(place, "expected a colour");
            }
            k.value[0] = col.r, k.value[1] = col.g, k.value[2] = col.b, k.value[3] = col.a;
            return true;
        }
        default: {
            if (!v.is_array() || v.size() < 2 || v.size() > 3) return Fail(place, "expected [x, y] or [x, y, z]");
            // An anchored position may be written with three numbers, but the third is checked and
            // then dropped: [3, 4, 5] gives dims 2.
            int dims = c.property == AnimProperty::AnchoredPosition ? 2 : int(v.size());
            // The first key fixes the size for the whole curve. ReadCurve appends a key only after
            // it was read, so an empty list means this is the first.
            if (c.keys.empty()) c.dims = dims;
            else if (dims != c.dims) return Fail(place, "every key of a curve needs the same number of values");
            float x[3] = {0, 0, 0};
            if (!Numbers(v, x, place)) return false;
            for (int i = 0; i < dims; ++i) k.value[i] = x[i];
            return true;
        }
        }
    }

    bool ReadCurve(const Json& j, AnimCurve& c, const std::string& place) {
        if (!j.is_object()) return Fail(place, "expected a curve object");
        if (j.contains("path")) {
            if (!j["path"].is_string()) return Fail(place + ".path", "expected a string");
            c.path = j["path"].get<std::string>();
        }
        if (!j.contains("property") || !j["property"].is_string()) return Fail(place, "a curve needs a \"property\"");
        std::string prop = j["property"].get<std::string>();
        auto it = std::find_if(std::begin(kProperties), std::end(kProperties),
                               [&](const PropertyInfo& p) { return prop == p.name; });
        if (it == std::end(kProperties)) return Fail(place + ".property", "unknown property \"" + prop + "\"");
        c.property = it->property;
        c.dims = c.property == AnimProperty::Color ? 4 : 1;
        c.step = c.property == AnimProperty::Active || c.property == AnimProperty::Sprite;
        if (j.contains("interpolation")) {
            const Json& in = j["interpolation"];
            if (!in.is_string() || (in != "linear" && in != "step"))
                return Fail(place + ".interpolation", "expected \"linear\" or \"step\"");
            // Active and sprite curves stay stepped even when the JSON says "linear", as there is
            // nothing between two of their values.
            c.step = c.step || in == "step";
        }
        if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
            return Fail(place, "a curve needs a list of keys");
        for (size_t i = 0; i < j["keys"].size(); ++i) {
            const Json& kj = j["keys"][i];
            std::string kp = place + ".keys[" + std::to_string(i) + "]";
            if (!kj.is_array() || kj.size() != 2) return Fail(kp, "expected [time, value]");
            AnimKey k;
            if (!Number(kj[0], k.time, kp + "[0]")) return false;
            if (k.time < 0) return Fail(kp, "a key time cannot be negative");
            // Equal times are allowed and make a jump: with two inner keys at 1.0, the curve runs
            // up to the first and takes the second from t = 1.0 on. Backward times are refused
            // because the binary searches in Sample and KeyAt need sorted keys.
            if (!c.keys.empty() && k.time < c.keys.back().time) return Fail(kp, "key times must not go backwards");
            if (!ReadValue(kj[1], c, k, kp + "[1]")) return false;
            c.keys.push_back(std::move(k));
        }
        return true;
    }

    bool ReadEvent(const Json& j, AnimEvent& e, const std::string& place) {
        if (!j.is_object() || !j.contains("time") || !j.contains("method") || !j["method"].is_string())
            return Fail(place, "an event needs a \"time\" and a \"method\"");
        if (!Number(j["time"], e.time, place + ".time")) return false;
        e.method = j["method"].get<std::string>();
        if (e.time < 0) return Fail(place, "an event time cannot be negative");
        if (j.contains("arg")) {
            const Json& a = j["arg"];
            int i = 0;
            float f = 0;
            if (a.is_boolean()) e.arg = a.get<bool>();
            else if (a.is_number_integer()) {
                if (const char* why = NumberProblem(a, i)) return Fail(place + ".arg", why);
                e.arg = i;
            } else if (a.is_number()) {
                if (const char* why = NumberProblem(a, f)) return Fail(place + ".arg", why);
                e.arg = f;
            } else if (a.is_string()) e.arg = a.get<std::string>();
            else if (!a.is_null()) return Fail(place + ".arg", "expected a number, a bool or a string");
        }
        return true;
    }

    // Each failure goes through Fail, which records the message, and the comma expression then
    // yields null, so a partly read clip is dropped.
    std::shared_ptr<AnimationClip> Read(const Json& j) {
        if (!j.is_object()) return Fail("clip", "expected a clip object"), nullptr;
        auto clip = std::make_shared<AnimationClip>();
        if (j.contains("loop")) {
            if (!j["loop"].is_boolean()) return Fail("loop", "expected true or false"), nullptr;
            clip->loop = j["loop"].get<bool>();
        }
        if (j.contains("curves")) {
            if (!j["curves"].is_array()) return Fail("curves", "expected a list"), nullptr;
            for (size_t i = 0; i < j["curves"].size(); ++i) {
                AnimCurve c;
                if (!ReadCurve(j["curves"][i], c, "curves[" + std::to_string(i) + "]")) return nullptr;
                clip->curves.push_back(std::move(c));
            }
        }
        if (j.contains("events")) {
            if (!j["events"].is_array()) return Fail("events", "expected a list"), nullptr;
            for (size_t i = 0; i < j["events"].size(); ++i) {
                AnimEvent e;
                if (!ReadEvent(j["events"][i], e, "events[" + std::to_string(i) + "]")) return nullptr;
                clip->events.push_back(std::move(e));
            }
            // The JSON may list events in any order; the length checks below take back() as the
            // latest, so the sort must come first. Events with equal times keep their listed
            // order.
            std::stable_sort(clip->events.begin(), clip->events.end(),
                             [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        }
        // Without a length the clip ends at its last key or event.
        float last = 0;
        // Calling back() is valid for each curve because ReadCurve refuses an empty key list.
        for (auto& c : clip->curves) last = std::max(last, c.keys.back().time);
        if (!clip->events.empty()) last = std::max(last, clip->events.back().time);
        if (j.contains("length")) {
            if (!Number(j["length"], clip->length, "length")) return nullptr;
            if (clip->length < 0) return Fail("length", "expected a length in seconds"), nullptr;
            // Only events are held to a given length. Keys may lie beyond it: a clip of length 1
            // with a key at 2 is accepted.
            if (!clip->events.empty() && clip->events.back().time > clip->length)
                return Fail("events", "an event lies after the end of the clip"), nullptr;
        } else {
            // With the last key at 0.8 and the last event at 1.2, the length becomes 1.2. A clip
            // with neither gets length 0.
            clip->length = last;
        }
        return clip;
    }
};

std::map<std::string, AnimationClipRef>& Cache() {
    static std::map<std::string, AnimationClipRef> cache;
    return cache;
}

} // namespace

std::shared_ptr<const AnimationClip> AnimationClip::Parse(const Json& json, const std::string& source,
                                                          std::string* error) {
    ClipReader r;
    r.source = source;
    auto clip = r.Read(json);
    // The error string is written only on failure; after a success it keeps whatever it held
    // before.
    if (!clip && error) *error = r.error;
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& assetPath) {
    auto it = Cache().find(assetPath);
    // A cached null counts as a hit too, so a failed clip is not read again until ClearCache.
    if (it != Cache().end()) return it->second;
    std::string file = Assets::FilePath(assetPath), error;
    Json j;
    AnimationClipRef clip;
    if (Assets::ReadJson(file, j, &error)) clip = Parse(j, file, &error);
    if (!clip) Log::Error("animation clip \"" + assetPath + "\" not loaded: " + error);
    Cache()[assetPath] = clip; // failures too: one message, not one per animator
    return clip;
}

// Drops only the cache's own references: clips still held elsewhere live on, and the next Load
// reads the file again, including for paths that failed before.
void AnimationClip::ClearCache() { Cache().clear(); }

} // namespace zv
