#pragma once
// One key of the player record together with its kind and the default a reader gets when it is
// absent, so every reader of the same key spells and defaults it the same way. The kinds
// are kept together here because each is a handful of lines over zv::Prefs::Get().
//
// Reads never fail: a missing key or one holding another kind gives the default (the store warns
// about the latter), and text that does not decode is logged naming the key and read as absent.
#include "engine/os/DateTime.h"

#include <climits>
#include <optional>
#include <string>
#include <vector>

// Some readers want a flag to be exactly 1, others any non-zero value; the key table says which.
enum class FlagTest { EqualsOne, NonZero };

struct IntPref {
    std::string key;
    int fallback = 0;
    // What the value means: a stored number outside [lo, hi] is logged once and read at the
    // nearest bound, or as the default where a bound means nothing (an index into a cycle).
    int lo = INT_MIN, hi = INT_MAX;
    bool outsideReadsAsDefault = false;

    int Get() const;
    int GetOr(int otherDefault) const;
    void Set(int value) const;
    // Adds in 64 bits and clamps, so a large grant cannot wrap a balance negative.
    void Add(int delta) const;
    bool Has() const;
    void Delete() const;
};

struct FlagPref {
    std::string key;
    int fallback = 0;
    FlagTest test = FlagTest::EqualsOne;

    bool IsOn() const;
    // The stored number itself, for readers that compare with 0 or 1 by hand.
    int Get() const;
    void Set(int value) const;
    void SetOn(bool on) const { Set(on ? 1 : 0); }
    bool Has() const;
    void Delete() const;
};

struct FloatPref {
    std::string key;
    float fallback = 0.0f;

    float Get() const;
    void Set(float value) const;
    bool Has() const;
};

struct TextPref {
    std::string key;
    std::string fallback;

    std::string Get() const;
    void Set(const std::string& value) const;
    bool Has() const;
    void Delete() const;
};

// Stored as local date-time text in the game's one pattern (zv::DateTime::Format, whole seconds).
struct DateTimePref {
    std::string key;
    // What an absent (or unreadable) value reads as; some defaults depend on the clock, and one
    // stores itself on first read, so this is a function of the key rather than a value.
    zv::DateTime (*fallback)(const DateTimePref& self) = nullptr;

    // nullopt when absent or when the text does not parse; the latter is logged naming the key.
    std::optional<zv::DateTime> Read() const;
    zv::DateTime Get() const;
    void Set(zv::DateTime value) const;
    bool Has() const;
    void Delete() const;
};

// Decimal integers separated by "," ("3,15,35,60,100"); written by remote configuration.
struct ListPref {
    std::string key;
    std::string fallback;

    // A list with any entry that is not an integer is logged and read as the default list.
    std::vector<int> Get() const;
    std::string Text() const;
    void Set(const std::vector<int>& values) const;
    void SetText(const std::string& text) const;
    bool Has() const;

    // Parsing on its own; nullopt unless every entry is a decimal integer.
    static std::optional<std::vector<int>> Parse(const std::string& text);
    static std::string Join(const std::vector<int>& values);
};

// Logs a stored text that cannot be decoded, once per key and text, so a reader polled every frame
// does not flood the log. Shared by the kinds above and by PrefInfo.
void ReportUnreadablePref(const std::string& key, const std::string& text, const char* expected);
// A stored number outside what it means: logged once per key, and read at the nearest bound (a
// float that is not a number reads as `lo`).
int WithinBounds(const std::string& key, int value, int lo, int hi);
// The same test, but a value outside reads as `otherwise` (logged once per key).
int WithinBoundsOr(const std::string& key, int value, int lo, int hi, int otherwise);
float WithinBounds(const std::string& key, float value, float lo, float hi);
// Forgets what was reported, so a fresh record (a test, a reset) hears about its own bad values.
void ForgetReportedPrefs();
