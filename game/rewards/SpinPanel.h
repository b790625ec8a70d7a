#pragma once
// The lucky wheel. One spin is free every 24 hours on the device clock, more for a rewarded video;
// a coin, gem or hint prize can be doubled for another video. The spin is a frame-driven motion
// (speed up, cruise for a random time, brake on a hyperbola, coast), ticking and buzzing as each
// sector passes the pointer; the prize is whatever sector stops under it. The prizes are dealt to
// the sectors in a fresh random order before every spin, so each is equally likely.
//
// The sector formula wraps at eight, so the wheel needs exactly eight prizes and eight lanes; with
// any other count the panel logs it and keeps its spin buttons hidden.
#include "engine/audio/AudioAssets.h"
#include "engine/core/Fields.h"
#include "engine/ui/Label.h"
#include "game/rewards/RewardData.h"
#include "game/rewards/SpinLane.h"
#include "game/screens/Panel.h"

#include <vector>

class SpinPanel : public SinglePanel<SpinPanel> {
public:
    static constexpr int kSectors = 8;

    std::vector<RewardData> rewardDatas;
    std::vector<zv::Ref<SpinLane>> lanes;
    zv::Ref<zv::Object> freeSpinBtn, adSpinBtn, x2RewardBtn, noThankBtn;
    zv::Ref<zv::Object> wheelTransform, arrow;
    zv::ClipRef rollSFX, winSFX, startSFX, winSFX2, startSFX2, musicSFX;
    zv::Ref<zv::Label> timeText;
    std::string coinSprite;

    float x = 1.1f;
    bool isSpinning = false, check = false, check2 = true, check3 = false;
    float check2Timer = 1;
    float rate = 1;
    float playSFXTimer = 0.3f;
    int lastBlock = -1;
    zv::Vec3 velocity{};
    float startVel = 0;
    float timer = 0;
    bool isWaitingFreeSpin = false;
    bool isStart = false;
    int highLightIndex = 0;
    float waitTimer = 0;
    bool canSpin = true;
    bool adSpin = false;
    RewardData currentResult;

    void PostInit() override;
    void SetUp();
    void Spin();
    void AdSpin();
    void X2Reward();
    void ChooseNo();
    void Close() override;
    // The back key closes like the close button: not while the wheel turns.
    void OnBack() override;
    void ToShop();
    void SetItem();
    void Reward();
    void OnSpinSucceed();
    void OnFrame() override;

    // Eight prizes on eight lanes.
    bool IsWheelValid() const;
    // 24 hours or more since the last free spin.
    static bool IsFreeSpinDue();
    // The sector under the pointer for a wheel angle in [0, 360) and n prizes (0 past the eighth).
    static int SectorAt(float angle, int n);
    // "Free Spin in\nHH:MM:SS" for the time left, empty once the free spin is due.
    static std::string CountdownText();

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("rewardDatas", &SpinPanel::rewardDatas)
            .Field("lanes", &SpinPanel::lanes)
            .Field("freeSpinBtn", &SpinPanel::freeSpinBtn)
            .Field("adSpinBtn", &SpinPanel::adSpinBtn)
            .Field("x2RewardBtn", &SpinPanel::x2RewardBtn)
            .Field("noThankBtn", &SpinPanel::noThankBtn)
            .Field("wheelTransform", &SpinPanel::wheelTransform)
            .Field("arrow", &SpinPanel::arrow)
            .Field("rollSFX", &SpinPanel::rollSFX)
            .Field("winSFX", &SpinPanel::winSFX)
            .Field("startSFX", &SpinPanel::startSFX)
            .Field("winSFX2", &SpinPanel::winSFX2)
            .Field("startSFX2", &SpinPanel::startSFX2)
            .Field("musicSFX", &SpinPanel::musicSFX)
            .Field("timeText", &SpinPanel::timeText)
            .Field("coinSprite", &SpinPanel::coinSprite)
            .Method("SetUp", &SpinPanel::SetUp)
            .Method("Spin", &SpinPanel::Spin)
            .Method("AdSpin", &SpinPanel::AdSpin)
            .Method("X2Reward", &SpinPanel::X2Reward)
            .Method("ChooseNo", &SpinPanel::ChooseNo)
            .Method("ToShop", &SpinPanel::ToShop);
    }

private:
    bool reportedInvalid_ = false;

    void StartSpin();
    void DoAdSpin();
    void DoX2Reward();
    zv::Seq DelaySpin();
    zv::Seq DoPress();
    void Turn(float degrees);
    void UpdateSector();
    void HighlightOnly(int index);
    void SetShown(const zv::Ref<zv::Object>& o, bool shown);
    void PlayClip(const zv::ClipRef& clip, float volume);
};
