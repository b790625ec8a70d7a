#pragma once
// The remote configuration document and how its values reach the player record. A document is a
// JSON object of key to string or number. The six keys the game knows are applied in one fixed
// order; each value is checked before it is stored, since it comes from outside.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class RemoteConfig {
public:
    enum class Kind { Integer, List, LivesTable };
    struct Key {
        const char* remote; // the key in the document
        const char* stored; // the key of the player record
        Kind kind;
        int min, max;       // integer values and list entries
    };
    // In the order they are applied; "HeartRegenRate" comes after the ad schedule is reloaded.
    static const std::vector<Key>& Keys();

    // Reads a fetched body. Values become text (numbers as decimal text when whole); a value of
    // another kind reads as "!" so the key's check refuses it. False with `error` when the body
    // is not a JSON object.
    static bool ParseDocument(const std::string& body, std::map<std::string, std::string>& values, std::string& error);

    // Keys the game accepts: those listed in assets/services/remote_config_defaults.json.
    static const std::set<std::string>& Accepted();

    // Applies the values in order. An integer key whose text is not a decimal number ends the
    // sequence (logged as an error); a value out of bounds, a malformed list or a bad lives table
    // is refused whole and logged, and the next keys still apply. Empty or missing values leave
    // the stored ones. loadRule runs after "level_show_rate" unless the sequence ended before it.
    // Returns false when the sequence ended early.
    static bool Apply(const std::map<std::string, std::string>& values, const std::function<void()>& loadRule);

    // The lives table rule: 1 to 20 "LEVEL-MINUTES" pairs, level bounds not decreasing, minutes
    // above 0 and at most a day.
    static bool CheckLivesTable(const std::string& text, std::string& why);
    // At start: a lives table stored by an earlier fetch is the one in force (when it still passes).
    static void RestoreLivesTable();
    // Forgets which unknown keys were logged (tests).
    static void ResetLog();
};
