#pragma once
// The static facade over the player record: one pair of operations per value, each with its key
// and default (see PrefKeys). Every write goes straight to the store; there is nothing to flush.
#include "engine/os/DateTime.h"
#include "engine/store/Prefs.h"
#include "game/progress/GameTypesEnums.h"

#include <optional>
#include <string>

// One change to the player (a win, a loss, a skip, a purchase, a reward, a claim): every record
// write made while it is open reaches the disk together when the outermost one closes, or none does.
class PrefOutcome {
public:
    PrefOutcome() : batch_(zv::Prefs::Get()) {}

private:
    zv::PrefsStore::Batch batch_;
};

// Value bounds of the record. A stored value outside them is logged once per key and read at the
// nearest bound, so a tampered record never crashes, hangs or strands the player.
constexpr int kMaxLives = 5;        // the stock the clock refills to
constexpr int kMaxExtraLives = 99;  // what "TotalExtraLife" may raise the stock to
constexpr float kMinIQ = 0.0f, kMaxIQ = 1000.0f;
// Counts of levels per mode the record may speak of when the level manager is not up yet.
constexpr int kMaxLevelsPerMode = 1000;

class PrefInfo {
public:
    // Key names of the daily-gift values, for the calendar that reads them directly.
    static inline const std::string CurrentDailyIndexStr = "CurrentDailyIndex";
    static inline const std::string DayClaimed = "DayClaimed";
    static inline const std::string Complete7DayStr = "Complete7Day";
    static inline const std::string LastDayLoginStr = "LastDayLogin";

    // Wallet
    static int GetCoin();
    static void SetCoin(int total);
    static void AddCoin(int total);
    static int GetGem();
    static void SetGem(int c);
    static void AddGem(int c);
    static int TotalHint();
    static void SetHint(int currenHint);
    // Adds to the hint count, saturating (a grant to a huge count cannot wrap it negative).
    static void AddHint(int c);

    // Lives: while unlimited, always TotalExtraLife(); otherwise never below 0.
    static int GetHeart();
    static void SetHeart(int c);
    static int TotalExtraLife();
    static void SetTotalExtraLife(int total);
    static bool IsUnlimited();
    static void SetUnlimited(bool active);
    // Absent (or unreadable) reads as now.
    static zv::DateTime GetLastDieTime();
    static void SetLastDieTime(zv::DateTime time);

    static bool IsUsingAd();
    static void SetAd(bool active);

    // Absent (or unreadable): stores now minus one day first, so the first free spin is due.
    static zv::DateTime GetLastSpinTime();
    static void SetLastSpinTime(zv::DateTime time);

    // Progress
    static float GetIQ();
    static void SetIQ(float c);
    // Within 1 and the mode's count plus one: a stored value outside is logged once and read at the bound.
    static int GetTotalUnlockedLevel(GameMode mode);
    // The mode's number of levels (kMaxLevelsPerMode until the level manager is up).
    static int LevelCount(GameMode mode);
    static void SetTotalUnlockedLevel(int total, GameMode mode);
    static int GetTotalStar(GameMode mode);
    static void SetTotalStar(int totalStar, GameMode mode);
    // Completion digit then unlocked digit: "01" for an untouched level 1, "00" for the others.
    static std::string GetLevelStats(int level, GameMode mode);
    static void SetLevelStats(int level, GameMode mode, int totalStar, int isUnlocked);
    // The completion digit of GetLevelStats (0 never finished, 3 finished). A stored text whose
    // first character is not a digit is logged and reads as 0.
    static int GetLevelCompletion(int level, GameMode mode);
    static int GetLevelStar(int level, GameMode mode);
    // Keeps the best: writes only a star count above the stored one.
    static void SetLevelStar(int level, GameMode mode, int star);

    // Skins: skin 0 of kind 0 is always owned. Unlocking sends "CHARACTER_UNLOCK_" + (id + 1).
    static bool IsUnlocked(int id, int type);
    static void SetUnlocked(int id, int active, int type);
    // The skin worn: a stored id outside 0 to PrefKeys::kMaxSkinId reads as 0.
    static int GetCurrentSkin(int type);
    static void SetCurrentSkin(int c, int type);
    // Equipment 0 is always owned.
    static bool GetItemStatus(int id);
    static void SetItemStatus(int id, bool status);

    static std::string GetName();
    static void SetName(const std::string& name);
    static float GetSensitivity();
    static void SetSensitivity(float total);
    static int GetSpin();
    static void SetSpin(int c);
    static int GetPlayTime(int id);
    static void SetPlayTime(int c, int id);
    static void IncreasePlayTime(int am, int id);

    // Daily gift. A stored index outside 0 to 6 reads as 0: the cycle starts again at day 1.
    static int CurrentDailyIndex();
    // A claim: the next index, wrapping to 0 after the seventh day (which marks the full cycle),
    // and one more claimed day.
    static void SetCurrentDailyGiftIndex();
    static bool Complete7Day();
    static void SetComplete7Day();
    static int GetDayClaim();
    static void SetDayClaimed();
    static std::string TimeLastDayLogin();
    static void SaveTimeLastLogin(const std::string& time);
    // The calendar day of TimeLastDayLogin(), which holds a long date or a date-time text;
    // nullopt when absent or unreadable (the latter logged naming the key).
    static std::optional<zv::DateTime> LastDayLoginDate();
};
