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
#include "game/screens/ResultScreen.h"

#include <string>
#include <vector>

class ResultPanel : public SinglePanel<ResultPanel, ResultScreen> {
public:
    zv::Ref<zv::Label> winText;
    zv::Ref<zv::Label> iqText;
    zv::Ref<zv::Animator> anim;
    int totalStar = 0;
    std::vector<zv::Ref<zv::Object>> listStarUI;
    std::vector<zv::Ref<zv::ParticleSystem>> fireworkStars;
    std::vector<zv::ClipRef> starSFXs;
    zv::ClipRef whooshSFX, whooshSFX2, whooshSFX3;
    // The coin line ("+30"), the buttons that only some levels show, and the part of the panel
    // under the win sentence, which moves up into the sentence's room when there is none.
    zv::Ref<zv::Label> coinText;
    zv::Ref<zv::Object> coinLine;
    zv::Ref<zv::Object> newModeButton;
    zv::Ref<zv::Object> lowerPart;
    float winTextRoom = 0;

    // Neither argument changes what is shown: the level's result is already recorded.
    void SetUp(int level, int earnedCoin);
    // The text comes from the vocabulary by level number; the argument is not used.
    void ChangeWinText(const std::string& str);
    // Going on from the new-challenge panel: pays what the win earned and this attempt has not
    // paid yet (the win itself pays at once, so normally nothing is left).
    static void SkipEndGame();

    void Next();
    void Retry();
    void PlayChallengeMode();
    void WatchAds();
    void OnReward();

    void Close() override;
    void OnBack() override;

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
        t.template Base<ResultScreen>()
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
            .Field("newModeButton", &ResultPanel::newModeButton)
            .Field("lowerPart", &ResultPanel::lowerPart)
            .Field("winTextRoom", &ResultPanel::winTextRoom)
            .Method("ChangeWinText", &ResultPanel::ChangeWinText)
            .Method("Next", &ResultPanel::Next)
            .Method("Retry", &ResultPanel::Retry)
            .Method("PlayChallengeMode", &ResultPanel::PlayChallengeMode)
            .Method("WatchAds", &ResultPanel::WatchAds);
    }

private:
    void GoNext(GameController& gc) override;
    zv::Vec2 lowerBase_{};
    bool lowerKnown_ = false;
    void LayOut();
};
