#pragma once
// Every key of the player record, with its kind and default. PrefInfo is built on these, and the
// code that touches the store directly (settings, ads, language, wheels, the daily gift, the shop)
// reads them from here instead of repeating names and defaults.
//
// Composed keys put a mode's name or a decimal number straight into the text, no leading zeros:
// level 12 of Mode0 gives Stats_12_Mode0, Star12_Mode0 and HintMode012; skin 3 of kind 0 gives
// Lock_0_3.
#include "game/progress/GameTypesEnums.h"
#include "game/progress/PrefKey.h"

class PrefKeys {
public:
    // Wallet
    // Plain ints (the wallet does not forbid a negative balance); additions saturate at the int range.
    static inline const IntPref Coin{"Coin", 0};
    static inline const IntPref Gem{"Gem", 0};
    static inline const IntPref Hint{"Hint", 1};
    // 1 once the hint of that level has been paid for; then it shows for free.
    static FlagPref HintPaid(GameMode mode, int level);

    // Lives. An absent "Heart" reads as the current "TotalExtraLife"; go through PrefInfo::GetHeart.
    static inline const IntPref Heart{"Heart", 5};
    static inline const IntPref TotalExtraLife{"TotalExtraLife", 5};
    static inline const FlagPref UnlimitedHeart{"UnlimitedHeart", 0, FlagTest::EqualsOne};
    // Start of the current regeneration period; absent reads as now. Deleted when lives are full.
    static const DateTimePref LastDieTime;
    static inline const TextPref HeartRegenRate{"HeartRegenRate", ""};

    // Ads
    static inline const FlagPref AdEnabled{"AdEnabled", 1, FlagTest::EqualsOne};
    // Absent reads as 1 January 1990, so the first interstitial interval has long passed.
    static const DateTimePref TimeToShowAds;
    static inline const IntPref CountGameToShowAds{"CountGameToShowAds", 0};
    static inline const ListPref AdSettingLevel{"AdSetting_level", "3,15,35,60,100"};
    static inline const ListPref AdSettingPlay{"AdSetting_play", "3,2,2,2,2"};
    static inline const ListPref AdSettingTimeNormal{"AdSetting_time_normal", "45,45,50,55,55"};
    // Within what remote configuration accepts for them.
    static inline const IntPref AdSettingTimeReward{"AdSetting_time_reward", 15, 0, 3600};

    // Progress
    static inline const FloatPref IQ{"IQ", 85.0f};
    static inline const FlagPref IQTest{"IQTest", 0, FlagTest::NonZero};
    static IntPref TotalUnlockedLevel(GameMode mode);
    static IntPref TotalStar(GameMode mode);
    // Two characters: completion digit, unlocked digit. Level 1 of every mode starts unlocked.
    static TextPref LevelStats(int level, GameMode mode);
    static IntPref Star(int level, GameMode mode);
    static inline const FlagPref Rate{"Rate", 0, FlagTest::EqualsOne};
    static inline const IntPref LevelShowRate{"level_show_rate", 5, 0, 100000};
    static inline const FlagPref RandomLevel{"RandomLevel", 1, FlagTest::EqualsOne};
    static inline const FlagPref LevelUpdateComingSoon{"level_update_coming_soon", 0, FlagTest::NonZero};

    // Wheels. "LastSpinTime" stores now minus one day on its first read, so a new player's first
    // free spin is due at once; "LastSpin" (the older wheel) reads as the earliest date.
    static const DateTimePref LastSpinTime;
    static const DateTimePref LastSpin;

    // Skins and the shop: ids are small (the shop's list); a watched-ads count far past any
    // skin's price means nothing more.
    static constexpr int kMaxSkinId = 999, kMaxSkinAds = 100000;
    static IntPref Skin(int type);
    static FlagPref Lock(int type, int id);
    static IntPref SkinAds(int id);

    // Daily gift. "LastDayLogin" holds either a long date or a date-time text; only its calendar
    // date counts.
    // A day outside the seven-day cycle starts it again at day 1 (index 0), never at day 7.
    static inline const IntPref CurrentDailyIndex{"CurrentDailyIndex", 0, 0, 6, true};
    static inline const IntPref DayClaimed{"DayClaimed", 0, 0, INT_MAX};
    static inline const FlagPref Complete7Day{"Complete7Day", 0, FlagTest::NonZero};
    static inline const TextPref LastDayLogin{"LastDayLogin", ""};

    // Settings and language
    static inline const FlagPref SoundOn{"SoundOn", 1, FlagTest::EqualsOne};
    static inline const FlagPref MusicOn{"MusicOn", 1, FlagTest::EqualsOne};
    static inline const FlagPref Vibration{"Vibration", 1, FlagTest::EqualsOne};
    static inline const FlagPref LowSettings{"LowSettings", 0, FlagTest::NonZero};
    static inline const TextPref Language{"Language", "en"};
    static inline const FlagPref FirstLang{"FirstLang", 0, FlagTest::NonZero};

    // Kept for accessors that nothing in the game calls yet.
    static FlagPref Equipment(int id);
    static inline const TextPref PlayerName{"PlayerName", "You"};
    static inline const FloatPref Sensitivity{"Sensitivity", 0.5f};
    static inline const IntPref Spin{"Spin", 0};
    static IntPref PlayTime(int id);
};
