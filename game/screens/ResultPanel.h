#pragma once
// The win result screen. It counts the player's IQ up to its stored value, pops the level's
// stars, shows the win sentence and the coins the win paid, offers a bonus hint for a video, and
// leads on to the next level, a replay, home, the coin shop, normal mode (outside Mode0) or the
// mode the level has just opened. Next, replay and home are carried out when the close clip has
// ended (LoadLevel). One guard covers every way out, the back key included: the first taken wins.
#include "engine/audio/AudioAssets.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/ui/Label.h"
#include "game/progress/GameTypesEnums.h"
#include "game/screens/Panel.h"

#include <string>
#include <vector>

class ResultPanel : public Panel {
public:
    static ResultPanel* Instance() { return instance_.Get(); }

    zv::Ref<zv::Label> winText;
    zv::Ref<zv::Label> iqText;
    zv::Ref<zv::Animator> anim;
    bool canClick = false;
    bool next = false, retry = false, toHome = false;
    int totalStar = 0;
    std::vector<zv::Ref<zv::Object>> listStarUI;
    std::vector<zv::Ref<zv::ParticleSystem>> fireworkStars;
    std::vector<zv::ClipRef> starSFXs;
    zv::ClipRef whooshSFX, whooshSFX2, whooshSFX3;
    // The coin line ("+30"), the buttons that only some levels show, and the part of the panel
    // under the win sentence, which moves up into the sentence's room when there is none.
    zv::Ref<zv::Label> coinText;
    zv::Ref<zv::Object> coinLine;
    zv::Ref<zv::Object> normalModeButton, newModeButton;
    zv::Ref<zv::Object> lowerPart;
    float winTextRoom = 0;
    // The panel's frame, which gives up the room of what is not shown (the win sentence, the row
    // of the mode buttons) at its bottom, its top staying where it is.
    zv::Ref<zv::Object> frame;
    float modeRowRoom = 0;

    void PostInit() override { instance_ = zv::Ref<ResultPanel>(this); }
    // Neither argument changes what is shown: the level's result is already recorded.
    void SetUp(int level, int earnedCoin);
    // The text comes from the vocabulary by level number; the argument is not used.
    void ChangeWinText(const std::string& str);
    // Going on from the new-challenge panel: pays what the win earned and this attempt has not
    // paid yet (the win itself pays at once, so normally nothing is left).
    static void SkipEndGame();

    void Next();
    void Retry();
    void ToHome();
    void ToShop();
    void PlayNormalMode();
    void PlayChallengeMode();
    void WatchAds();
    void OnReward();
    void LoadLevel();

    void Close() override;
    void OnBack() override;
    // Hides the object, after carrying out an action LoadLevel has not reached yet.
    void Deactive() override;

    zv::Seq PrepareMedal(int stars);
    zv::Seq MedalPop(int i);
    zv::Seq DoIQ();

    // The mode a NEXT after this win announces first (Mode1..Mode3), or Mode0 for none: the first
    // win of the Mode0 level that first opens that mode.
    static GameMode NewModeAfterWin();
    // The mode the TRY THE NEW MODE button starts (the level opens ten of its levels), or Mode0.
    static GameMode ModeOpenedByLevel();

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("winText", &ResultPanel::winText)
            .Field("iqText", &ResultPanel::iqText)
            .Field("anim", &ResultPanel::anim)
            .Field("listStarUI", &ResultPanel::listStarUI)
            .Field("fireworkStars", &ResultPanel::fireworkStars)
            .Field("starSFXs", &ResultPanel::starSFXs)
            .Field("whooshSFX", &ResultPanel::whooshSFX)
            .Field("whooshSFX2", &ResultPanel::whooshSFX2)
            .Field("whooshSFX3", &ResultPanel::whooshSFX3)
            .Field("coinText", &ResultPanel::coinText)
            .Field("coinLine", &ResultPanel::coinLine)
            .Field("normalModeButton", &ResultPanel::normalModeButton)
            .Field("newModeButton", &ResultPanel::newModeButton)
            .Field("lowerPart", &ResultPanel::lowerPart)
            .Field("winTextRoom", &ResultPanel::winTextRoom)
            .Field("frame", &ResultPanel::frame)
            .Field("modeRowRoom", &ResultPanel::modeRowRoom)
            .Method("ChangeWinText", &ResultPanel::ChangeWinText)
            .Method("Next", &ResultPanel::Next)
            .Method("Retry", &ResultPanel::Retry)
            .Method("ToHome", &ResultPanel::ToHome)
            .Method("ToShop", &ResultPanel::ToShop)
            .Method("PlayNormalMode", &ResultPanel::PlayNormalMode)
            .Method("PlayChallengeMode", &ResultPanel::PlayChallengeMode)
            .Method("WatchAds", &ResultPanel::WatchAds)
            .Method("LoadLevel", &ResultPanel::LoadLevel);
    }

private:
    static inline zv::Ref<ResultPanel> instance_;
    // The one guard of the ways out: true for the first taker only.
    bool TakeExit();
    float frameHeight_ = 0;
    zv::Vec2 lowerBase_{};
    bool lowerKnown_ = false;
    void LayOut();
};
