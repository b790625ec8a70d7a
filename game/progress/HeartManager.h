#pragma once
// The lives stock: at most five, one back every REFILL_TIME minutes of the device clock, the
// minutes chosen by Mode0 progress from the band table. It survives restarts through "Heart" and
// "LastDieTime"; lives earned while the game was closed or in the background are credited when it
// starts and whenever it goes to or comes back from the background. The countdown to the next life
// runs on game time. "UnlimitedHeart" makes lives unlimited; UseHeartCounter Off means lives are
// not counted at all (five, no countdown, nothing spent).
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/os/DateTime.h"
#include "game/progress/Notifier.h"

#include <string>
#include <vector>

enum class StateDropdown { On = 0, Off = 1 };

namespace zv {
template <>
struct EnumNames<StateDropdown> {
    static constexpr std::array<const char*, 2> Names() { return {"On", "Off"}; }
};
} // namespace zv

class HeartManager : public zv::Component {
public:
    static HeartManager* Instance() { return instance_.Get(); }

    static constexpr int MAX_HEART = 5;
    // Minutes per life; replaced by the band rule at start-up.
    static inline float REFILL_TIME = 20;
    // Pairs "level bound-minutes" joined by ","; remote configuration may replace it. A table that
    // does not parse whole, or has a band of zero or fewer minutes, is logged and the built-in one
    // used instead.
    static inline const std::string kBuiltInRefillTimes = "50-1,100-3,200-5,300-10,1000-15";
    static inline std::string REFILL_TIMES = kBuiltInRefillTimes;
    static inline Notifier<int> onUpdate;           // lives now
    static inline Notifier<zv::TimeSpan> onUpdateTime; // time left to the next life

    StateDropdown UseHeartCounter = StateDropdown::On;
    int currentHeart = MAX_HEART;
    zv::DateTime lastTime;
    zv::TimeSpan span;
    std::vector<float> refillRates;
    std::vector<int> levels;
    float timer = 1;

    void OnCreated() override;
    void OnFirstFrame() override { StartUp(); }
    void OnFrame() override;
    // The second's tick of the count to the next life, while one is counted.
    double NextWake(double now, double fullFrame) const override;
    void OnAppPause(bool paused) override;

    // The start-up computation: credit whole periods since "LastDieTime", carry the rest over.
    void StartUp();
    void AddHeart(int amount);
    // Spends one life (a lost attempt): nothing when not counted, none left, or unlimited.
    void UseHeart();
    void CheckRefillTime();
    int GetHeart() const { return currentHeart; }
    zv::TimeSpan GetTimeLeft() const { return span; }
    bool Counting() const { return UseHeartCounter == StateDropdown::On; }

    // Whether a level may start from a menu: no lives stock in the scene, or a life left.
    static bool CanPlay();
    // Parses a band table whole; false (table untouched) on any fault, with the reason.
    static bool ParseBands(const std::string& table, std::vector<int>& bounds, std::vector<float>& minutes,
                           std::string* error);

    template <class B>
    static void Reflect(B& t) {
        t.Field("UseHeartCounter", &HeartManager::UseHeartCounter)
            .Field("timer", &HeartManager::timer)
            .Method("AddHeart", &HeartManager::AddHeart)
            .Method("UseHeart", &HeartManager::UseHeart)
            .Method("CheckRefillTime", &HeartManager::CheckRefillTime);
    }

private:
    static inline zv::Ref<HeartManager> instance_;
    void Raise();
    // The band table from REFILL_TIMES, or the built-in one when it is refused.
    void LoadBands();
};
