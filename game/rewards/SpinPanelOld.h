#pragma once
// The older wheel: it draws its prize first, by weighted odds, then eases the wheel round to it
// (12 or 14 seconds with the default duration). It pays hints; one free spin per calendar day,
// more for a rewarded video. No screen opens it; it is complete and waits in the game scene for a
// button wired to SetUp().
#include "engine/audio/AudioAssets.h"
#include "engine/core/Fields.h"
#include "engine/os/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/screens/Panel.h"

#include <vector>

struct WeightedValue {
    int Value = 0;
    float Weight = 0;
    WeightedValue() = default;
    WeightedValue(int value, float weight) : Value(value), Weight(weight) {}

    template <class B>
    static void Reflect(B& t) {
        t.Field("Value", &WeightedValue::Value).Field("Weight", &WeightedValue::Weight);
    }
};

class SpinPanelOld : public SinglePanel<SpinPanelOld> {
public:
    zv::Ref<zv::Label> onCountdownText;
    zv::Ref<zv::Button> freeSpin, adsSpin;
    zv::Ref<zv::Object> maskBtn1, maskBtn2;
    zv::Ref<zv::Object> spinObj;
    std::vector<int> rewardList;
    std::vector<zv::Ref<zv::Label>> coinTextList;
    int coinReward = 0;
    std::vector<WeightedValue> PricesWithWeights{{1, 0}, {2, 64.8f}, {3, 0.2f}, {4, 10}, {5, 20}, {6, 5}};
    float SpinDuration = 5;
    std::vector<int> weightedList;
    bool spinning = false;
    float anglePerItem = 0;
    float timer = 0;
    float timeDelay = 0.2f, upSpeed = 0.1f, downSpeed = 0.3f;
    zv::DateTime nextDay;
    zv::TimeSpan countdown;

    void PostInit() override;
    void SetUp();
    void OnClickFreeSpin() { OnSpin(true); }
    void OnClickAdsSpin();
    // The spin a watched video pays for.
    void AdSpin() { OnSpin(false); }
    int GetRandomNumber() const;
    void OnSpin(bool isFree);
    void Close() override;
    void OnBack() override;
    void OnclickShopCoin();
    // Midnight: only the countdown stops; a running spin goes on to its prize.
    void ResetOnNextDay();

    // Weights, sector amounts and labels agree, and some prize can come.
    bool IsValid() const { return valid_; }
    // Each value once for every k = 0, 1, 2, ... below its weight (64.8 gives 65 copies).
    static std::vector<int> BuildPool(const std::vector<WeightedValue>& prices);
    // "64.80 %" for a weight of 64.8.
    static std::string FormatOdds(float weight);
    static float SmoothStep(float x) { return x * x * (3 - 2 * x); }
    // The free spin was used today ("LastSpin" is today's midnight or later).
    static bool FreeSpinUsedToday();

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("onCountdownText", &SpinPanelOld::onCountdownText)
            .Field("freeSpin", &SpinPanelOld::freeSpin)
            .Field("adsSpin", &SpinPanelOld::adsSpin)
            .Field("maskBtn1", &SpinPanelOld::maskBtn1)
            .Field("maskBtn2", &SpinPanelOld::maskBtn2)
            .Field("spinObj", &SpinPanelOld::spinObj)
            .Field("rewardList", &SpinPanelOld::rewardList)
            .Field("coinTextList", &SpinPanelOld::coinTextList)
            .Field("PricesWithWeights", &SpinPanelOld::PricesWithWeights)
            .Field("SpinDuration", &SpinPanelOld::SpinDuration)
            .Method("SetUp", &SpinPanelOld::SetUp)
            .Method("OnClickFreeSpin", &SpinPanelOld::OnClickFreeSpin)
            .Method("OnClickAdsSpin", &SpinPanelOld::OnClickAdsSpin)
            .Method("OnclickShopCoin", &SpinPanelOld::OnclickShopCoin);
    }

private:
    bool valid_ = false;
    zv::SeqHandle timerSeq_, soundSeq_, countdownSeq_;
    bool counting_ = false;

    zv::Seq SpinTheWheel(float fromAngle, float toAngle, float withinSeconds, int result, bool isFree);
    zv::Seq StartTimer();
    zv::Seq PlaySpinSound();
    zv::Seq UpdateTimer();
    void StartCountdown();
    void EnableSpinButtons(bool freeOn, bool adOn);
    static void SetShown(zv::Object* o, bool shown) {
        if (o) o->SetActive(shown);
    }
};
