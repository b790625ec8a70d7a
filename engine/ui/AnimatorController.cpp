/*
 * Turns controller JSON into a state machine whose names have been resolved to indices, and keeps
 * loaded ones by asset path. Load reads the file and hands it to Parse, which runs a
 * ControllerReader over it. Parameters are read first, then states, then transitions, because
 * conditions look up parameters and transitions look up states in the half-built controller. A
 * failure at any depth makes Read return null, so a partly filled controller never reaches the
 * caller.
 */
#include "engine/ui/AnimatorController.h"

#include "engine/core/Assets.h"
#include "engine/core/FileReader.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cfloat>
#include <map>

namespace zv {

// The match is exact and case-sensitive, and the first hit wins. Callers test for -1 before using
// the result as an index.
int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindParam(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

namespace {

// The reading methods return false on failure, and each caller passes that straight up. The place
// argument grows on the way down, as in transitions[2].conditions[0].mode, so an error can point
// at the exact entry.
struct ControllerReader : FileReader {
    bool ReadParam(const Json& j, AnimParam& p, const std::string& place) {
        // The short-circuit order matters: each key is known to exist and to hold a string before
        // it is read below.
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("type") || !j["type"].is_string())
            return Fail(place, "a parameter needs a \"name\" and a \"type\"");
        p.name = j["name"].get<std::string>();
        std::string type = j["type"].get<std::string>();
        if (type == "trigger") p.type = AnimParamType::Trigger;
        else if (type == "bool") p.type = AnimParamType::Bool;
        else if (type == "int") p.type = AnimParamType::Int;
        else if (type == "float") p.type = AnimParamType::Float;
        else return Fail(place + ".type", "expected trigger, bool, int or float");
        if (j.contains("default")) {
            const Json& d = j["default"];
            int i = 0;
            // The JSON kind has to match the declared type, so 1 is refused for a bool. No branch
            // accepts a trigger, so a trigger with a default ends in the failure at the end of the
            // chain.
            if (p.type == AnimParamType::Bool && d.is_boolean()) p.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
            else if (p.type == AnimParamType::Int && d.is_number_integer()) {
                // Kept as a float: only ints a float holds exactly.
                if (!Number(d, i, place + ".default", -(1 << 24), 1 << 24)) return false;
                // Exact within the range just checked; 16777217 would already round to 16777216.
                p.defaultValue = float(i);
            } else if (p.type == AnimParamType::Float && d.is_number()) {
                if (!Number(d, p.defaultValue, place + ".default", FLT_MAX)) return false;
            } else return Fail(place + ".default", "does not fit the parameter's type");
        }
        return true;
    }

    bool ReadState(const Json& j, AnimState& s, const std::string& place) {
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) return Fail(place, "a state needs a \"name\"");
        s.name = j["name"].get<std::string>();
        if (j.contains("speed")) {
            if (!Number(j["speed"], s.speed, place + ".speed", 1000.0f)) return false;
        }
        // A missing or null clip leaves s.clip null, which is a valid state. A string is an asset
        // path; any other value is parsed as an inline clip.
        if (j.contains("clip") && !j["clip"].is_null()) {
            const Json& c = j["clip"];
            if (c.is_string()) {
                s.clip = AnimationClip::Load(c.get<std::string>());
                if (!s.clip) return Fail(place + ".clip", "clip \"" + c.get<std::string>() + "\" did not load");
            } else {
                std::string err;
                // The nested parser gets this file and place as its source name, so its messages
                // lead back to the state that holds the clip.
                s.clip = AnimationClip::Parse(c, source + ": " + place + ".clip", &err);
                if (!s.clip) {
                    if (error.empty()) error = err;
                    return false;
                }
            }
        }
        return true;
    }

    bool ReadCondition(const AnimatorController& ctl, const Json& j, AnimCondition& c, const std::string& place) {
        if (!j.is_object() || !j.contains("param") || !j["param"].is_string())
            return Fail(place, "a condition needs a \"param\"");
        // Stored as an index into ctl.parameters, so that list must be complete and keep its order
        // from here on.
        c.param = ctl.FindParam(j["param"].get<std::string>());
        if (c.param < 0) return Fail(place + ".param", "no parameter \"" + j["param"].get<std::string>() + "\"");
        AnimParamType type = ctl.parameters[size_t(c.param)].type;
        bool numeric = type == AnimParamType::Int || type == AnimParamType::Float;
        // A non-string mode and an empty string both become "" here and are refused on the next
        // line, so only an absent mode can reach the default.
        std::string mode = j.contains("mode") && j["mode"].is_string() ? j["mode"].get<std::string>() : "";
        if (mode.empty() && j.contains("mode")) return Fail(place + ".mode", "expected a string");
        // An absent mode means "if" for bools and triggers. For an int or float it stays empty,
        // misses the table and is refused.
        if (mode.empty() && !numeric) mode = "if";
        static const std::map<std::string, AnimConditionMode> modes = {
            {"if", AnimConditionMode::If},           {"ifNot", AnimConditionMode::IfNot},
            {"greater", AnimConditionMode::Greater}, {"less", AnimConditionMode::Less},
            {"equals", AnimConditionMode::Equals},   {"notEqual", AnimConditionMode::NotEqual}};
        auto it = modes.find(mode);
        if (it == modes.end()) return Fail(place + ".mode", "unknown mode \"" + mode + "\"");
        c.mode = it->second;
        bool flagMode = c.mode == AnimConditionMode::If || c.mode == AnimConditionMode::IfNot;
        // Equal flags mean a mismatch: an int with "if" compares true with true, a bool with
        // "greater" compares false with false.
        if (numeric == flagMode) return Fail(place + ".mode", "\"" + mode + "\" does not fit the parameter's type");
        if (type == AnimParamType::Trigger && c.mode != AnimConditionMode::If)
            return Fail(place + ".mode", "a trigger can only be tested with \"if\"");
        if (numeric) {
            if (!j.contains("value")) return Fail(place, "a numeric condition needs a \"value\"");
            if (!Number(j["value"], c.threshold, place + ".value", FLT_MAX)) return false;
        }
        return true;
    }

    bool ReadTransition(const AnimatorController& ctl, const Json& j, AnimTransition& t, const std::string& place) {
        if (!j.is_object() || !j.contains("from") || !j["from"].is_string() || !j.contains("to") || !j["to"].is_string())
            return Fail(place, "a transition needs \"from\" and \"to\" state names");
        std::string from = j["from"].get<std::string>(), to = j["to"].get<std::string>();
        // "any" is a reserved source name stored as -1, the same value FindState returns for a
        // miss, so the next line compares the name again to tell them apart.
        t.from = from == "any" ? -1 : ctl.FindState(from);
        if (from != "any" && t.from < 0) return Fail(place + ".from", "no state \"" + from + "\"");
        t.to = ctl.FindState(to);
        if (t.to < 0) return Fail(place + ".to", "no state \"" + to + "\"");
        if (j.contains("exitTime")) {
            // Counted in lengths of the source state: 0.5 is halfway through, 2 is two lengths in.
            // Giving the key at all, even as 0, turns exit time on.
            if (!Number(j["exitTime"], t.exitTime, place + ".exitTime", 0.0f, 1000.0f)) return false;
            t.hasExitTime = true;
        }
        if (j.contains("conditions")) {
            if (!j["conditions"].is_array()) return Fail(place + ".conditions", "expected a list");
            for (size_t i = 0; i < j["conditions"].size(); ++i) {
                AnimCondition c;
                if (!ReadCondition(ctl, j["conditions"][i], c, place + ".conditions[" + std::to_string(i) + "]"))
                    return false;
                t.conditions.push_back(c);
            }
        }
        // With nothing to wait for it would fire at once, forever: it waits for the clip's end.
        if (t.conditions.empty() && !t.hasExitTime) t.hasExitTime = true;
        return true;
    }

    // The returns of the form "Fail(...), nullptr" use the comma operator: the error is recorded
    // first, then null is the result.
    std::shared_ptr<AnimatorController> Read(const Json& j) {
        if (!j.is_object()) return Fail("controller", "expected a controller object"), nullptr;
        auto ctl = std::make_shared<AnimatorController>();
        // Returns null both for an absent key and for one that is not a list. Only the second
        // records an error, which is why the optional lists are followed by a check of error.
        auto list = [&](const char* key) -> const Json* {
            if (!j.contains(key)) return nullptr;
            if (!j[key].is_array()) return Fail(key, "expected a list"), nullptr;
            return &j[key];
        };
        if (const Json* ps = list("parameters"))
            for (size_t i = 0; i < ps->size(); ++i) {
                AnimParam p;
                if (!ReadParam((*ps)[i], p, "parameters[" + std::to_string(i) + "]")) return nullptr;
                ctl->parameters.push_back(p);
            }
        if (!error.empty()) return nullptr;
        const Json* ss = list("states");
        if (!ss || ss->empty()) return Fail("states", "a controller needs at least one state"), nullptr;
        for (size_t i = 0; i < ss->size(); ++i) {
            AnimState s;
            if (!ReadState((*ss)[i], s, "states[" + std::to_string(i) + "]")) return nullptr;
            // Checked before the push, so the search sees only earlier states and cannot match the
            // new one itself.
            if (ctl->FindState(s.name) >= 0) return Fail("states[" + std::to_string(i) + "]", "a second state \"" + s.name + "\""), nullptr;
            ctl->states.push_back(std::move(s));
        }
        // Without this key entry stays 0, the first state, which exists because an empty list was
        // refused above.
        if (j.contains("entry")) {
            if (!j["entry"].is_string()) return Fail("entry", "expected a state name"), nullptr;
            ctl->entry = ctl->FindState(j["entry"].get<std::string>());
            if (ctl->entry < 0) return Fail("entry", "no state \"" + j["entry"].get<std::string>() + "\""), nullptr;
        }
        if (const Json* ts = list("transitions"))
            for (size_t i = 0; i < ts->size(); ++i) {
                AnimTransition t;
                if (!ReadTransition(*ctl, (*ts)[i], t, "transitions[" + std::to_string(i) + "]")) return nullptr;
                ctl->transitions.push_back(std::move(t));
            }
        if (!error.empty()) return nullptr;
        // Any-state transitions first, each group in file order.
        std::stable_partition(ctl->transitions.begin(), ctl->transitions.end(),
                              [](const AnimTransition& t) { return t.from < 0; });
        // Transitions read as A to B, any to C, B to A, any to D leave here as any to C, any to D,
        // A to B, B to A.
        return ctl;
    }
};

// A function-local static is built on first use, so a load during static initialisation still
// finds a constructed map.
std::map<std::string, AnimatorControllerRef>& Cache() {
    static std::map<std::string, AnimatorControllerRef> cache;
    return cache;
}

} // namespace

// The error pointer may be null, and on success the string behind it is left untouched.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const Json& json, const std::string& source,
                                                                    std::string* error) {
    ControllerReader r;
    r.source = source;
    auto ctl = r.Read(json);
    if (!ctl && error) *error = r.error;
    return ctl;
}

// A failed load is cached as null too, so it is logged once and the file is not tried again until
// ClearCache. The key is the path exactly as given.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& assetPath) {
    auto it = Cache().find(assetPath);
    if (it != Cache().end()) return it->second;
    std::string file = Assets::FilePath(assetPath), error;
    Json j;
    AnimatorControllerRef ctl;
    if (Assets::ReadJson(file, j, &error)) ctl = Parse(j, file, &error);
    if (!ctl) Log::Error("animator controller \"" + assetPath + "\" not loaded: " + error);
    Cache()[assetPath] = ctl;
    return ctl;
}

// Drops only the cache's own references. Controllers still held elsewhere live on, and the next
// Load builds a separate new one.
void AnimatorController::ClearCache() { Cache().clear(); }

} // namespace zv
