/*
 * Builds one settings tree from two JSON files and reads typed fields from it by dotted path. Load
 * reads each file through ReadObject, overlays the second with Merge and wraps the result. The
 * getters share Find: an absent field gives the fallback silently, while one of the wrong kind
 * also goes through Bad, which warns. The record of warned paths is shared by all instances, and
 * SetCurrent empties it.
 */
#include "engine/net/ServiceSettings.h"

#include "engine/core/Assets.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

namespace zv {

namespace {

// How deep arrays and objects nest, counted without recursion (the file is outside input).
int Depth(const Json& root) {
    // The root counts as level 1 and plain values add nothing, so {"a": {"b": 1}} has depth 2.
    int deepest = 0;
    std::vector<std::pair<const Json*, int>> todo{{&root, 1}};
    while (!todo.empty()) {
        auto [j, d] = todo.back();
        todo.pop_back();
        if (!j->is_structured()) continue;
        deepest = std::max(deepest, d);
        for (auto& e : *j) todo.emplace_back(&e, d + 1);
    }
    return deepest;
}

// A missing file is fine (no override); a broken one is ignored whole.
bool ReadObject(const std::string& file, Json& out) {
    std::ifstream in(file);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, broken text comes back as a discarded value instead of throwing.
    Json j = Json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("services: " + file + " is not a JSON object; ignored whole");
        return false;
    }
    // Settings are a few levels deep; merging copies values, and copying nests as deep as they do.
    if (Depth(j) > kMaxTreeDepth) {
        Log::Error("services: " + file + ": values nested deeper than " + std::to_string(kMaxTreeDepth) +
                   "; ignored whole");
        return false;
    }
    // The output is written only on success, so callers must check the result before using it.
    out = std::move(j);
    return true;
}

// Guards badLogged, which getters change even though they are const.
std::mutex badMutex;
std::set<std::string> badLogged;

} // namespace

ServiceSettings ServiceSettings::Load(const std::string& shippedFile, const std::string& overrideFile) {
    // Starting from an empty object lets the override apply key by key even when the shipped file
    // is missing.
    Json merged = Json::object();
    Json j;
    std::string sources;
    if (ReadObject(shippedFile, j)) merged = std::move(j), sources = shippedFile;
    else Log::Warning("services: no shipped settings at " + shippedFile + "; every service uses its defaults");
    if (!overrideFile.empty() && ReadObject(overrideFile, j)) {
        Merge(merged, j);
        sources += (sources.empty() ? "" : " + ") + overrideFile;
        Log::Info("services: settings overridden by " + overrideFile);
    }
    ServiceSettings s = FromJson(std::move(merged));
    // With neither file read, the default wording stays, so messages still name something.
    if (!sources.empty()) s.sources = sources;
    return s;
}

ServiceSettings& ServiceSettings::Current() {
    static ServiceSettings s;
    return s;
}

void ServiceSettings::SetCurrent(ServiceSettings settings) {
    Current() = std::move(settings);
    std::lock_guard lock(badMutex);
    // Fields that were bad in the old settings may be bad in the new ones too, and deserve a fresh
    // warning.
    badLogged.clear();
}

// Overlaying {"ads": {"fillRate": 0}} on {"ads": {"fillRate": 1, "port": 2}} changes fillRate and
// keeps port. Arrays are replaced whole, and a null in b overwrites the value rather than removing
// the key.
void ServiceSettings::Merge(Json& a, const Json& b) {
    if (!a.is_object() || !b.is_object()) {
        a = b;
        return;
    }
    for (auto it = b.begin(); it != b.end(); ++it) {
        auto found = a.find(it.key());
        if (found != a.end() && found->is_object() && it->is_object()) Merge(*found, *it);
        else a[it.key()] = *it;
    }
}

// For "ads.fillRate" the first pass takes "ads" and moves start to 4; the second finds no further
// dot and returns that value. Passing through something that is not an object gives nullptr. The
// pointer leads into json_, so it must not outlive a change to it. A key that itself contains a
// dot cannot be reached.
const Json* ServiceSettings::Find(const std::string& path) const {
    const Json* j = &json_;
    size_t start = 0;
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!j->is_object()) return nullptr;
        auto it = j->find(key);
        if (it == j->end()) return nullptr;
        j = &*it;
        if (dot == std::string::npos) return j;
        start = dot + 1;
    }
    return nullptr;
}

void ServiceSettings::Bad(const std::string& path, const char* expected) const {
    std::lock_guard lock(badMutex);
    // insert reports whether the path was new, so a field read every frame warns once.
    if (badLogged.insert(path).second)
        Log::Warning("services: " + sources + ": \"" + path + "\" is not " + expected + "; its default is used");
}

std::string ServiceSettings::String(const std::string& path, const std::string& fallback) const {
    const Json* j = Find(path);
    if (!j) return fallback;
    if (!j->is_string()) {
        Bad(path, "text");
        return fallback;
    }
    return j->get<std::string>();
}

double ServiceSettings::Number(const std::string& path, double fallback) const {
    const Json* j = Find(path);
    if (!j) return fallback;
    double v = 0;
    // This overload's result is true when something is wrong, whereas the ranged ones below return
    // a value that is empty when all is well.
    if (NumberProblem(*j, v)) {
        Bad(path, "a finite number");
        return fallback;
    }
    return v;
}

double ServiceSettings::Number(const std::string& path, double fallback, double min, double max) const {
    const Json* j = Find(path);
    if (!j) return fallback;
    double v = 0;
    if (!NumberProblem(*j, v, min, max).empty()) {
        Bad(path, ("a number from " + ToText(min) + " to " + ToText(max)).c_str());
        return fallback;
    }
    return v;
}

int64_t ServiceSettings::Integer(const std::string& path, int64_t fallback, int64_t min, int64_t max) const {
    const Json* j = Find(path);
    if (!j) return fallback;
    int64_t v = 0;
    if (!NumberProblem(*j, v, min, max).empty()) {
        Bad(path, ("a whole number from " + std::to_string(min) + " to " + std::to_string(max)).c_str());
        return fallback;
    }
    return v;
}

bool ServiceSettings::Bool(const std::string& path, bool fallback) const {
    const Json* j = Find(path);
    if (!j) return fallback;
    if (!j->is_boolean()) {
        Bad(path, "true or false");
        return fallback;
    }
    return j->get<bool>();
}

std::vector<std::string> ServiceSettings::Strings(const std::string& path, const std::vector<std::string>& fallback) const {
    const Json* j = Find(path);
    if (!j) return fallback;
    std::vector<std::string> out;
    if (j->is_array()) {
        for (auto& e : *j) {
            if (!e.is_string()) {
                // One wrong element spoils the whole list: ["a", 5] leaves out empty, its size no
                // longer matches, and the fallback is returned. An empty list is treated as bad as
                // well.
                out.clear();
                break;
            }
            out.push_back(e.get<std::string>());
        }
        if (out.size() == j->size() && !out.empty()) return out;
    }
    Bad(path, "a non-empty list of texts");
    return fallback;
}

} // namespace zv
