/*
 * Answers questions about the player (balance, lives, progress, skins, daily gift) by reading and
 * writing PrefKeys entries, and keeps no state of its own. Range checks sit mainly on the read
 * side: most setters store what they are given, and a number corrected by a getter usually stays
 * as it was in the record. Bounds that depend on other values, such as the level count or the
 * extra-life stock, are worked out again at each read.
 */
#include "game/progress/PrefInfo.h"

#include "engine/core/Text.h"
#include "engine/os/DeviceClock.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MyDebug.h"
#include "game/progress/PrefKeys.h"
#include "game/services/FireBaseManager.h"

#include <algorithm>

using K = PrefKeys;

// ---- Wallet

int PrefInfo::GetCoin() { return K::Coin.Get(); }
void PrefInfo::SetCoin(int total) { K::Coin.Set(total); }
void PrefInfo::AddCoin(int total) { K::Coin.Add(total); }
int PrefInfo::GetGem() { return K::Gem.Get(); }
void PrefInfo::SetGem(int c) { K::Gem.Set(c); }
void PrefInfo::AddGem(int c) { K::Gem.Add(c); }
int PrefInfo::TotalHint() { return K::Hint.Get(); }
void PrefInfo::SetHint(int currenHint) { K::Hint.Set(currenHint); }
void PrefInfo::AddHint(int c) { K::Hint.Add(c); }

// ---- Lives

int PrefInfo::GetHeart() {
    // The stored "Heart" is neither read nor changed while unlimited, so the old count is back
    // once the flag goes off.
    if (IsUnlimited()) return TotalExtraLife();
    // The upper bound is the larger of the two limits: a stock of 8 allows 0 to 8, while a stock
    // of 3 still allows 0 to 5, so five stored lives are not cut to three.
    return WithinBounds(K::Heart.key, K::Heart.GetOr(TotalExtraLife()), 0, std::max(kMaxLives, TotalExtraLife()));
}
void PrefInfo::SetHeart(int c) { K::Heart.Set(c); }
int PrefInfo::TotalExtraLife() { return WithinBounds(K::TotalExtraLife.key, K::TotalExtraLife.Get(), 0, kMaxExtraLives); }
void PrefInfo::SetTotalExtraLife(int total) { K::TotalExtraLife.Set(total); }
bool PrefInfo::IsUnlimited() { return K::UnlimitedHeart.IsOn(); }
void PrefInfo::SetUnlimited(bool active) { K::UnlimitedHeart.SetOn(active); }
zv::DateTime PrefInfo::GetLastDieTime() { return K::LastDieTime.Get(); }
void PrefInfo::SetLastDieTime(zv::DateTime time) { K::LastDieTime.Set(time); }

bool PrefInfo::IsUsingAd() { return K::AdEnabled.IsOn(); }
void PrefInfo::SetAd(bool active) { K::AdEnabled.SetOn(active); }

zv::DateTime PrefInfo::GetLastSpinTime() {
    zv::DateTime last = K::LastSpinTime.Get();
    const zv::DateTime now = zv::DeviceClock::Now();
    if (last <= now) return last;
    // A last spin after now (the clock set back, or an edited record) would hold the free spin back
    // for as long as it lies ahead, years perhaps: the day is counted from now instead.
    MyDebug::LogWarning("player record: \"" + K::LastSpinTime.key + "\" holds " + last.Format() +
                        ", after the device clock; the next free spin counts from now");
    // Storing now also settles the record: later reads take the early return above, unless the
    // clock is set back again.
    K::LastSpinTime.Set(now);
    return now;
}
void PrefInfo::SetLastSpinTime(zv::DateTime time) { K::LastSpinTime.Set(time); }

// ---- Progress

float PrefInfo::GetIQ() { return WithinBounds(K::IQ.key, K::IQ.Get(), kMinIQ, kMaxIQ); }
void PrefInfo::SetIQ(float c) { K::IQ.Set(WithinBounds(K::IQ.key, c, kMinIQ, kMaxIQ)); }

int PrefInfo::LevelCount(GameMode mode) {
    LevelManager* lm = LevelManager::Instance();
    // A null manager and a count of 0 both end in kMaxLevelsPerMode; a count of 0 would narrow the
    // unlocked range to level 1 alone and hide the player's progress.
    int n = lm ? lm->GetTotalLevel(mode) : 0;
    return n > 0 ? n : kMaxLevelsPerMode;
}

int PrefInfo::GetTotalUnlockedLevel(GameMode mode) {
    // Level 1 is always open, and no further than one past the mode's last level (all done).
    IntPref key = K::TotalUnlockedLevel(mode);
    // With 20 levels the range is 1 to 21, so a stored 50 reads as 21.
    return WithinBounds(key.key, key.Get(), 1, LevelCount(mode) + 1);
}
void PrefInfo::SetTotalUnlockedLevel(int total, GameMode mode) {
    K::TotalUnlockedLevel(mode).Set(std::clamp(total, 1, LevelCount(mode) + 1));
}
int PrefInfo::GetTotalStar(GameMode mode) {
    IntPref key = K::TotalStar(mode);
    // Three stars at most per level: 20 levels allow 0 to 60.
    return WithinBounds(key.key, key.Get(), 0, 3 * LevelCount(mode));
}
void PrefInfo::SetTotalStar(int totalStar, GameMode mode) { K::TotalStar(mode).Set(totalStar); }

std::string PrefInfo::GetLevelStats(int level, GameMode mode) { return K::LevelStats(level, mode).Get(); }

void PrefInfo::SetLevelStats(int level, GameMode mode, int totalStar, int isUnlocked) {
    // The two numbers are joined with no separator, so 3 and 1 give "31". Each must be a single
    // digit from 0 to 9: GetLevelCompletion looks at the first character alone.
    K::LevelStats(level, mode).Set(zv::Format("{0}{1}", totalStar, isUnlocked));
}

int PrefInfo::GetLevelCompletion(int level, GameMode mode) {
    TextPref stats = K::LevelStats(level, mode);
    std::string text = stats.Get();
    // Subtracting '0' turns the character into its number: "31" gives 3. The empty test comes
    // first, and an empty text is reported like any other unreadable one.
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') return text[0] - '0';
    ReportUnreadablePref(stats.key, text, "level statistics (two digits)");
    return 0;
}

int PrefInfo::GetLevelStar(int level, GameMode mode) {
    IntPref key = K::Star(level, mode);
    return WithinBounds(key.key, key.Get(), 0, 3);
}

void PrefInfo::SetLevelStar(int level, GameMode mode, int star) {
    IntPref key = K::Star(level, mode);
    star = std::clamp(star, 0, 3);
    // The comparison uses the bounded reading, after star itself was clamped: 5 becomes 3 and
    // replaces a stored 2, while an equal count writes nothing.
    if (star > GetLevelStar(level, mode)) key.Set(star);
}

// ---- Skins and items

bool PrefInfo::IsUnlocked(int id, int type) {
    // Answered before the record is consulted, so the starting skin needs no "Lock" entry and
    // cannot be locked by one.
    if (id == 0 && type == 0) return true;
    return K::Lock(type, id).IsOn();
}

void PrefInfo::SetUnlocked(int id, int active, int type) {
    K::Lock(type, id).Set(active);
    FireBaseManager::LogEvent("CHARACTER_UNLOCK_" + std::to_string(id + 1));
}

int PrefInfo::GetCurrentSkin(int type) { return K::Skin(type).Get(); }
void PrefInfo::SetCurrentSkin(int c, int type) { K::Skin(type).Set(c); }

bool PrefInfo::GetItemStatus(int id) { return id == 0 || K::Equipment(id).IsOn(); }
void PrefInfo::SetItemStatus(int id, bool status) { K::Equipment(id).SetOn(status); }

std::string PrefInfo::GetName() { return K::PlayerName.Get(); }
void PrefInfo::SetName(const std::string& name) { K::PlayerName.Set(name); }
float PrefInfo::GetSensitivity() { return K::Sensitivity.Get(); }
void PrefInfo::SetSensitivity(float total) { K::Sensitivity.Set(total); }
int PrefInfo::GetSpin() { return K::Spin.Get(); }
void PrefInfo::SetSpin(int c) { K::Spin.Set(c); }
int PrefInfo::GetPlayTime(int id) { return K::PlayTime(id).Get(); }
void PrefInfo::SetPlayTime(int c, int id) { K::PlayTime(id).Set(c); }
void PrefInfo::IncreasePlayTime(int am, int id) { K::PlayTime(id).Add(am); }

// ---- Daily gift

int PrefInfo::CurrentDailyIndex() { return K::CurrentDailyIndex.Get(); }

void PrefInfo::SetCurrentDailyGiftIndex() {
    // Must stay open until the function returns: the index, the full-cycle mark and the
    // claimed-day count then reach the disk together, and the passing index of 7 is never saved by
    // itself.
    PrefOutcome claim;
    int next = CurrentDailyIndex() + 1;
    K::CurrentDailyIndex.Set(next);
    // CurrentDailyIndex() reads within 0 to 6, so next is at most 7: index 5 moves to 6, and index
    // 6 gives 7, which is replaced by 0.
    if (next > 6) {
        if (!Complete7Day()) SetComplete7Day();
        K::CurrentDailyIndex.Set(0);
    }
    SetDayClaimed();
}

bool PrefInfo::Complete7Day() { return K::Complete7Day.IsOn(); }

void PrefInfo::SetComplete7Day() {
    MyDebug::Log("Complete 7 day");
    K::Complete7Day.Set(1);
}

int PrefInfo::GetDayClaim() { return K::DayClaimed.Get(); }
void PrefInfo::SetDayClaimed() { K::DayClaimed.Add(1); }
std::string PrefInfo::TimeLastDayLogin() { return K::LastDayLogin.Get(); }
void PrefInfo::SaveTimeLastLogin(const std::string& time) { K::LastDayLogin.Set(time); }

std::optional<zv::DateTime> PrefInfo::LastDayLoginDate() {
    // Checked first so that a player who has never logged in is not reported as having an
    // unreadable date.
    if (!K::LastDayLogin.Has()) return std::nullopt;
    std::string text = TimeLastDayLogin();
    if (auto t = zv::DateTime::ParseDateOrDateTime(text)) return t->Date();
    ReportUnreadablePref(K::LastDayLogin.key, text, "a date (long date or yyyy-MM-dd HH:mm:ss)");
    return std::nullopt;
}
