/*
 * Turns a fetched JSON body into stored player-record values in two steps. ParseDocument reduces
 * the body to a map of texts and drops keys outside the accepted set; Apply then walks the fixed
 * key table, checks each text by its kind and stores those that pass. The lives table goes to two
 * places, its preference and HeartManager::REFILL_TIMES, and RestoreLivesTable copies the first
 * into the second at start. The accepted set and the set of unknown keys already logged are
 * function-local statics, so they last from one document to the next.
 */
#include "game/services/RemoteConfig.h"

#include "engine/core/Assets.h"
#include "game/flow/MyDebug.h"
#include "game/progress/HeartManager.h"
#include "game/progress/PrefKey.h"
#include "game/progress/PrefKeys.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace {

// Shared by ParseDocument and ResetLog, so an unknown key is warned about once however many
// documents carry it.
std::set<std::string>& LoggedUnknown() {
    static std::set<std::string> keys;
    return keys;
}

// Plain decimal digits only: no sign, no spaces, no "0x", no exponent.
bool DecimalInt(const std::string& text, int& out) {
    // At most nine digits keeps the value at 999999999 or below, which fits a 32-bit int, so the
    // conversion cannot overflow. Leading zeros pass: "007" reads as 7.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

// Splits at each comma and keeps empty pieces, so "10,20,,40" counts as four entries but is
// refused for its empty third, and a trailing comma fails the same way. With bounds 0 to 3600,
// "30,60,90,120" passes and "30,60,90" is too short. More than four entries are allowed.
bool CheckList(const std::string& text, const RemoteConfig::Key& k, std::string& why) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts.size() < 4) {
        why = "fewer than four entries";
        return false;
    }
    for (const std::string& p : parts) {
        int v = 0;
        if (!DecimalInt(p, v) || v < k.min || v > k.max) {
            why = "entry \"" + p + "\" is not an integer from " + std::to_string(k.min) + " to " + std::to_string(k.max);
            return false;
        }
    }
    return true;
}

} // namespace

const std::vector<RemoteConfig::Key>& RemoteConfig::Keys() {
    // Some remote names differ from the stored ones by a final "2", so look values up by remote
    // and save them by stored. The lives table must stay last, because Apply calls loadRule on
    // reaching it and the schedule values have to be stored by then. Its 0, 0 bounds are not read;
    // CheckLivesTable has its own limits.
    static const std::vector<Key> keys = {
        {"AdSetting_time_reward2", "AdSetting_time_reward", Kind::Integer, 0, 3600},
        {"AdSetting_time_normal2", "AdSetting_time_normal", Kind::List, 0, 3600},
        {"AdSetting_play2", "AdSetting_play", Kind::List, 0, 1000},
        {"AdSetting_level2", "AdSetting_level", Kind::List, 0, 100000},
        {"level_show_rate", "level_show_rate", Kind::Integer, 0, 100000},
        {"HeartRegenRate", "HeartRegenRate", Kind::LivesTable, 0, 0},
    };
    return keys;
}

const std::set<std::string>& RemoteConfig::Accepted() {
    // Built once, on the first call. If the file cannot be read then, the empty set stays for the
    // rest of the run and ParseDocument drops each key it meets.
    static const std::set<std::string> accepted = [] {
        std::set<std::string> names;
        zv::Json doc;
        std::string error;
        if (!zv::Assets::ReadJson(zv::Assets::FilePath("services/remote_config_defaults"), doc, &error) ||
            !doc.contains("keys") || !doc["keys"].is_array()) {
            MyDebug::LogError("remote config: the list of keys cannot be read (" + error + "); no key is accepted");
            return names;
        }
        for (const auto& k : doc["keys"])
            if (k.is_object() && k.contains("key") && k["key"].is_string()) names.insert(k["key"].get<std::string>());
        return names;
    }();
    return accepted;
}

bool RemoteConfig::ParseDocument(const std::string& body, std::map<std::string, std::string>& values,
                                 std::string& error) {
    // With exceptions turned off by the last argument, malformed text gives a discarded value
    // instead of throwing.
    zv::Json doc = zv::Json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the document is not a JSON object";
        return false;
    }
    // Cleared only once the body has proved to be an object, so a failed parse leaves the caller's
    // map as it was.
    values.clear();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        if (!Accepted().count(key)) {
            if (LoggedUnknown().insert(key).second)
                MyDebug::LogWarning("remote config: unknown key \"" + key.substr(0, 100) + "\" ignored");
            continue;
        }
        const zv::Json& v = it.value();
        // The unsigned test comes before the integer one because is_number_integer is true for
        // unsigned numbers too, and a value above the long long range would come out wrong as
        // signed. So 30 becomes "30", -5 becomes "-5", and 1.5 becomes "!".
        if (v.is_string()) values[key] = v.get<std::string>();
        else if (v.is_number_unsigned()) values[key] = std::to_string(v.get<unsigned long long>());
        else if (v.is_number_integer()) values[key] = std::to_string(v.get<long long>());
        else values[key] = "!"; // a bool, null, array, object or fraction: refused by the key's check
    }
    return true;
}

// Parses with HeartManager's own reader, then applies the limits. The loop indexes minutes by
// position in bounds, so it relies on ParseBands filling both to the same length. Equal neighbours
// pass: bounds 10, 10, 20 are fine, while 10, 5 is refused at band 2.
bool RemoteConfig::CheckLivesTable(const std::string& text, std::string& why) {
    std::vector<int> bounds;
    std::vector<float> minutes;
    if (!HeartManager::ParseBands(text, bounds, minutes, &why)) return false;
    if (bounds.empty() || bounds.size() > 20) {
        why = std::to_string(bounds.size()) + " bands (1 to 20 allowed)";
        return false;
    }
    for (size_t i = 0; i < bounds.size(); ++i) {
        if (i > 0 && bounds[i] < bounds[i - 1]) {
            why = "level bounds go down at band " + std::to_string(i + 1);
            return false;
        }
        // Written as a negated "above 0" so that a NaN, which fails every comparison, is refused
        // as well.
        if (!(minutes[i] > 0) || minutes[i] > 1440 || !std::isfinite(minutes[i])) {
            why = "band " + std::to_string(i + 1) + " has " + zv::ToText(minutes[i]) + " minutes (above 0, at most a day)";
            return false;
        }
    }
    return true;
}

// A missing, empty or refused stored text leaves REFILL_TIMES as it is.
void RemoteConfig::RestoreLivesTable() {
    if (!PrefKeys::HeartRegenRate.Has()) return;
    std::string text = PrefKeys::HeartRegenRate.Get(), why;
    if (text.empty()) return;
    if (!CheckLivesTable(text, why)) {
        MyDebug::LogError("remote config: the stored lives table \"" + text + "\" is refused (" + why + ")");
        return;
    }
    HeartManager::REFILL_TIMES = text;
}

// There is no rollback: when a bad integer ends the walk, keys earlier in the table have already
// been stored.
bool RemoteConfig::Apply(const std::map<std::string, std::string>& values, const std::function<void()>& loadRule) {
    for (const Key& k : Keys()) {
        // Placed before the lookup and the empty check, so the reload happens even when the
        // document holds no lives table.
        if (k.kind == Kind::LivesTable && loadRule) loadRule();
        auto it = values.find(k.remote);
        std::string text = it == values.end() ? "" : it->second;
        if (k.kind == Kind::LivesTable) MyDebug::Log("HeartRegenRate : " + text);
        else MyDebug::Log(std::string(k.stored) + ": " + text);
        if (text.empty()) continue;
        std::string why;
        switch (k.kind) {
        case Kind::Integer: {
            int v = 0;
            // Plain digits too long for an int are still a number: out of bounds, not the end.
            bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            // For a maximum of 3600, "12345678901" is too long for DecimalInt, so v becomes 3601
            // and the bounds check refuses this key alone. A "-5" or "!" is not all digits and
            // ends the walk instead. The INT_MAX test keeps the addition from overflowing.
            if (digits && !DecimalInt(text, v)) v = k.max + (k.max < INT_MAX ? 1 : 0);
            else if (!DecimalInt(text, v)) {
                MyDebug::LogError(std::string("remote config: ") + k.remote + " \"" + text.substr(0, 100) +
                                  "\" is not a number; the remaining keys are not applied");
                return false;
            }
            if (v < k.min || v > k.max) {
                MyDebug::LogError(std::string("remote config: ") + k.remote + " " + text.substr(0, 100) + " is outside " +
                                  std::to_string(k.min) + " to " + std::to_string(k.max) + "; refused");
                // Leaves the switch, not the loop, so the next key is still handled.
                break;
            }
            IntPref{k.stored, 0}.Set(v);
            break;
        }
        case Kind::List:
            if (!CheckList(text, k, why)) {
                MyDebug::LogError(std::string("remote config: ") + k.remote + " \"" + text.substr(0, 100) + "\" refused (" +
                                  why + ")");
                break;
            }
            ListPref{k.stored, ""}.SetText(text);
            break;
        case Kind::LivesTable:
            if (!CheckLivesTable(text, why)) {
                MyDebug::LogError("remote config: HeartRegenRate \"" + text.substr(0, 200) + "\" refused (" + why +
                                  "); the lives table in force stays");
                break;
            }
            // The preference is what RestoreLivesTable reads at the next start; REFILL_TIMES is
            // the table in force now. Setting only one would let the two disagree.
            PrefKeys::HeartRegenRate.Set(text);
            HeartManager::REFILL_TIMES = text;
            break;
        }
    }
    return true;
}

void RemoteConfig::ResetLog() { LoggedUnknown().clear(); }
