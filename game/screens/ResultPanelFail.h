#pragma once
// The lose result screen. It names the level and offers RETRY (needs a life), +1 LIFE for a video
// with the retry 0.6 s later, SKIP for a video, HOME, the coin shop, and normal mode outside Mode0.
// One guard covers every way out, the back key included; it opens again when the way out is
// refused (no life, a failed video). A retry and home are carried out when the close clip ends.
#include "engine/ui/Label.h"
#include "game/screens/ResultScreen.h"

class ResultPanelFail : public SinglePanel<ResultPanelFail, ResultScreen> {
public:
    zv::Ref<zv::Label> levelText;
    zv::Ref<zv::Label> challengeLevelText;
    zv::Ref<zv::Label> modeLevelText;
    zv::Ref<zv::Label> levelText2;
    int level = 0;

    void SetUp(int lostLevel);
    // Back key: a retry while a stored life is left; with none, the lives dialog over the screen.
    void OnBack() override;

    // With no life left the lives dialog opens instead and the screen stays.
    void Retry();
    // After a life came from the lives dialog: retry at once, or the dialog again when there is
    // still none.
    void UpdateButton();
    void WatchAd();
    void RetryNoHeart();
    void FreeGift();
    void Skip();
    void Home();

    // "LEVEL 007": the level number padded to three digits.
    static std::string PaddedTitle(const std::string& word, int level);

    template <class B>
    static void Reflect(B& t) {
        t.template Base<ResultScreen>()
            .Field("levelText", &ResultPanelFail::levelText)
            .Field("challengeLevelText", &ResultPanelFail::challengeLevelText)
            .Field("modeLevelText", &ResultPanelFail::modeLevelText)
            .Field("levelText2", &ResultPanelFail::levelText2)
            .Method("Retry", &ResultPanelFail::Retry)
            .Method("UpdateButton", &ResultPanelFail::UpdateButton)
            .Method("WatchAd", &ResultPanelFail::WatchAd)
            .Method("RetryNoHeart", &ResultPanelFail::RetryNoHeart)
            .Method("FreeGift", &ResultPanelFail::FreeGift)
            .Method("Skip", &ResultPanelFail::Skip)
            .Method("Home", &ResultPanelFail::Home);
    }

private:
    // The retry a watched life asked for, until it runs or another way out is taken.
    bool lifeRetryPending_ = false;
    // The guard also drops a retry a watched life asked for.
    bool TakeExit() override;
    // A retry after a loss goes without the interstitial a replay after a win may show.
    void GoRetry(GameController& gc) override;
    // A video for a skip; `events` are sent when it was watched.
    void SkipForVideo(std::vector<std::string> events);
};
