#include "game/progress/PrefInfo.h"

#include "engine/core/Text.h"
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

// ---- Lives

int PrefInfo::GetHeart() {
    if (IsUnlimited()) return TotalExtraLife();
    return std::max(0, K::Heart.GetOr(TotalExtraLife()));
}
void PrefInfo::SetHeart(int c) { K::Heart.Set(c); }
int PrefInfo::TotalExtraLife() { return K::TotalExtraLife.Get(); }
void PrefInfo::SetTotalExtraLife(int total) { K::TotalExtraLife.Set(total); }
bool PrefInfo::IsUnlimited() { return K::UnlimitedHeart.IsOn(); }
void PrefInfo::SetUnlimited(bool active) { K::UnlimitedHeart.SetOn(active); }
zv::DateTime PrefInfo::GetLastDieTime() { return K::LastDieTime.Get(); }
void PrefInfo::SetLastDieTime(zv::DateTime time) { K::LastDieTime.Set(time); }

bool PrefInfo::IsUsingAd() { return K::AdEnabled.IsOn(); }
void PrefInfo::SetAd(bool active) { K::AdEnabled.SetOn(active); }

zv::DateTime PrefInfo::GetLastSpinTime() { return K::LastSpinTime.Get(); }
void PrefInfo::SetLastSpinTime(zv::DateTime time) { K::LastSpinTime.Set(time); }

// ---- Progress

float PrefInfo::GetIQ() { return K::IQ.Get(); }
void PrefInfo::SetIQ(float c) { K::IQ.Set(c); }
int PrefInfo::GetTotalUnlockedLevel(GameMode mode) {
    int level = K::TotalUnlockedLevel(mode).Get();
    if (level >= 1) return level;
    // A damaged or edited record: level 1 is always open, so the player can go on playing.
    MyDebug::LogWarning("TotalUnlockedLevel_" + ModeName(mode) + " is " + std::to_string(level) + "; read as 1");
    return 1;
}
void PrefInfo::SetTotalUnlockedLevel(int total, GameMode mode) { K::TotalUnlockedLevel(mode).Set(total); }
int PrefInfo::GetTotalStar(GameMode mode) { return K::TotalStar(mode).Get(); }
void PrefInfo::SetTotalStar(int totalStar, GameMode mode) { K::TotalStar(mode).Set(totalStar); }

std::string PrefInfo::GetLevelStats(int level, GameMode mode) { return K::LevelStats(level, mode).Get(); }

void PrefInfo::SetLevelStats(int level, GameMode mode, int totalStar, int isUnlocked) {
    K::LevelStats(level, mode).Set(zv::Format("{0}{1}", totalStar, isUnlocked));
}

int PrefInfo::GetLevelCompletion(int level, GameMode mode) {
    TextPref stats = K::LevelStats(level, mode);
    std::string text = stats.Get();
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') return text[0] - '0';
    ReportUnreadablePref(stats.key, text, "level statistics (two digits)");
    return 0;
}

int PrefInfo::GetLevelStar(int level, GameMode mode) { return K::Star(level, mode).Get(); }

void PrefInfo::SetLevelStar(int level, GameMode mode, int star) {
    IntPref key = K::Star(level, mode);
    if (star > key.Get()) key.Set(star);
}

// ---- Skins and items

bool PrefInfo::IsUnlocked(int id, int type) {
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
    int next = CurrentDailyIndex() + 1;
    K::CurrentDailyIndex.Set(next);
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
    if (!K::LastDayLogin.Has()) return std::nullopt;
    std::string text = TimeLastDayLogin();
    if (auto t = zv::DateTime::ParseDateOrDateTime(text)) return t->Date();
    ReportUnreadablePref(K::LastDayLogin.key, text, "a date (long date or yyyy-MM-dd HH:mm:ss)");
    return std::nullopt;
}
