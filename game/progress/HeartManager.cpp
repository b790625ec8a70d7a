#include "game/progress/HeartManager.h"

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/os/DeviceClock.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MyDebug.h"
#include "game/progress/PrefInfo.h"
#include "game/progress/PrefKeys.h"
#include "game/services/FireBaseManager.h"

#include <algorithm>
#include <cmath>

namespace {

zv::TimeSpan Periods(double count) { return zv::TimeSpan::FromMinutes(count * HeartManager::REFILL_TIME); }

bool ParseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    size_t used = 0;
    try {
        long v = std::stol(s, &used);
        if (used != s.size() || v < INT32_MIN || v > INT32_MAX) return false;
        out = int(v);
        return true;
    } catch (...) {
        return false;
    }
}

bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    size_t used = 0;
    try {
        float v = std::stof(s, &used);
        if (used != s.size() || !std::isfinite(v)) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

} // namespace

void HeartManager::OnCreated() {
    if (!instance_) instance_ = zv::Ref<HeartManager>(this);
}

bool HeartManager::CanPlay() {
    HeartManager* h = Instance();
    return !h || h->currentHeart > 0;
}

bool HeartManager::ParseBands(const std::string& table, std::vector<int>& bounds, std::vector<float>& minutes,
                              std::string* error) {
    std::vector<int> b;
    std::vector<float> m;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    size_t start = 0;
    while (true) {
        size_t comma = table.find(',', start);
        std::string part = Trim(table.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        size_t dash = part.find('-', 1); // a leading "-" belongs to a (negative) bound
        int bound = 0;
        float mins = 0;
        if (dash == std::string::npos || !ParseInt(Trim(part.substr(0, dash)), bound) ||
            !ParseFloat(Trim(part.substr(dash + 1)), mins))
            return fail("band \"" + part + "\" is not LEVEL-MINUTES");
        if (!(mins > 0)) return fail("band \"" + part + "\" has " + zv::ToText(mins) + " minutes");
        b.push_back(bound);
        m.push_back(mins);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    bounds = std::move(b);
    minutes = std::move(m);
    return true;
}

void HeartManager::LoadBands() {
    std::string error;
    if (!ParseBands(REFILL_TIMES, levels, refillRates, &error)) {
        MyDebug::LogError("HeartManager: life table \"" + REFILL_TIMES + "\" refused (" + error + "); using " +
                          kBuiltInRefillTimes);
        ParseBands(kBuiltInRefillTimes, levels, refillRates, nullptr);
    }
}

void HeartManager::CheckRefillTime() {
    if (levels.empty()) LoadBands();
    int u = PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0);
    if (LevelManager* lm = LevelManager::Instance()) u = std::min(u, lm->GetTotalLevel(GameMode::Mode0));
    int passed = u - 1;
    // The first band whose bound reaches the levels passed; past every bound the value stays.
    for (int i = int(levels.size()) - 1; i >= 0; --i)
        if (levels[size_t(i)] >= passed) REFILL_TIME = refillRates[size_t(i)];
    MyDebug::Log("SET REFILL TIME: " + std::to_string(passed) + " : " + zv::ToText(REFILL_TIME));
}

void HeartManager::StartUp() {
    if (!Counting()) {
        currentHeart = MAX_HEART;
        span = {};
        Raise();
        return;
    }
    LoadBands();
    CheckRefillTime();
    const zv::DateTime now = zv::DeviceClock::Now();
    const bool stored = PrefKeys::LastDieTime.Has();
    // Absent reads as now: the same now as below, not a later read of the clock.
    lastTime = stored ? PrefInfo::GetLastDieTime() : now;
    if (PrefInfo::IsUnlimited()) {
        currentHeart = MAX_HEART;
        Raise();
        return;
    }
    zv::TimeSpan elapsed = now - lastTime;
    if (elapsed < zv::TimeSpan{}) {
        // The device clock was set back: nothing is credited and the period starts again now,
        // rather than taking lives away and storing a negative count.
        MyDebug::LogWarning("HeartManager: the clock is before the last life period (" + lastTime.Format() +
                            "); the period starts again now");
        elapsed = {};
        lastTime = now;
        if (stored) PrefInfo::SetLastDieTime(now);
    }
    auto k = int64_t(std::floor(elapsed.TotalMinutes() / REFILL_TIME));
    int before = PrefInfo::GetHeart();
    currentHeart = int(std::min<int64_t>(int64_t(before) + k, MAX_HEART));
    if (k > 0) {
        PrefOutcome regained;
        PrefInfo::SetHeart(currentHeart);
        PrefInfo::SetLastDieTime(lastTime + Periods(double(k)));
    } else if (currentHeart < MAX_HEART && !stored) {
        // Below full with no period on record: it starts now, and is kept so that a restart goes on
        // with it instead of starting again.
        PrefInfo::SetLastDieTime(now);
    }
    if (currentHeart < MAX_HEART) {
        span = (lastTime + Periods(double(k + 1))) - now;
    } else {
        span = {};
    }
    Raise();
}

void HeartManager::OnAppPause(bool /*paused*/) {
    // Going to the background and coming back both settle what the clock has earned meanwhile.
    StartUp();
}

double HeartManager::NextWake(double now, double fullFrame) const {
    if (!Counting() || currentHeart >= MAX_HEART || PrefInfo::IsUnlimited()) return kNoWake;
    return WakeOnGameTime(now, fullFrame, timer);
}

void HeartManager::OnFrame() {
    if (!Counting() || currentHeart >= MAX_HEART || PrefInfo::IsUnlimited()) return;
    if (timer > 0) timer -= zv::Time::DeltaTime();
    if (timer > 0) return;
    span -= zv::TimeSpan(0, 0, 0, 1);
    if (span <= zv::TimeSpan{}) AddHeart(1);
    onUpdateTime.Raise(span);
    // One second from the tick that was due, not from this frame: frames rarely land on the second,
    // and starting over each time would slow the countdown by a frame a second.
    timer = std::max(0.0f, timer + 1);
}

void HeartManager::AddHeart(int amount) {
    PrefOutcome gained;
    currentHeart = std::clamp(currentHeart + std::min(amount, MAX_HEART), 0, MAX_HEART);
    PrefInfo::SetHeart(currentHeart);
    if (currentHeart < MAX_HEART) {
        if (span <= zv::TimeSpan{}) {
            CheckRefillTime();
            PrefInfo::SetLastDieTime(zv::DeviceClock::Now());
            span = zv::TimeSpan::FromMinutes(REFILL_TIME);
        }
        timer = 0;
    } else {
        PrefKeys::LastDieTime.Delete();
    }
    Raise();
}

void HeartManager::UseHeart() {
    if (!Counting() || currentHeart <= 0 || PrefInfo::IsUnlimited()) return;
    PrefOutcome lost;
    if (currentHeart >= MAX_HEART) {
        CheckRefillTime();
        PrefInfo::SetLastDieTime(zv::DeviceClock::Now());
        span = zv::TimeSpan::FromMinutes(REFILL_TIME);
        timer = 0;
    }
    currentHeart -= 1;
    PrefInfo::SetHeart(currentHeart);
    Raise();
    if (GameController* gc = GameController::Instance())
        FireBaseManager::LogEvent("LOSEHEART_LEVEL_" + ModeName(gc->currentMode) + "_" +
                                  FireBaseManager::GetLevel(gc->currentLevel));
}

void HeartManager::Raise() {
    onUpdate.Raise(currentHeart);
    onUpdateTime.Raise(span);
}
