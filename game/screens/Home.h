#pragma once
// The home screen: the Mode0 level the play button starts (or random play once every level is
// finished), the top bar, one button per challenge mode, the level list, settings, skins, the
// countdown to midnight. The wheel and daily-gift buttons stay hidden until their screens exist.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/os/DateTime.h"
#include "engine/os/TimeSpan.h"
#include "engine/ui/Label.h"
#include "game/screens/Panel.h"

#include <vector>

class Home : public zv::Component {
public:
    static Home* Instance() { return instance_.Get(); }

    zv::Ref<zv::Label> levelText, updateText, homeCountdownText;
    int level = 1;
    zv::Ref<zv::Object> fakeLoading, notiSpin;
    bool isRandom = false;
    zv::DateTime nextDay;
    zv::TimeSpan countdown;
    bool isStarted = false;
    bool isQuitActive = false;

    void PostInit();
    void SetUp();
    void Show();
    void Hide();
    void Active();
    void Deactive();
    // With no life left the lives dialog opens and nothing starts.
    void PlayNow();
    void PlayChallenge(int challenge);
    void OnClickSelectLevel();
    // The top bar's shop button: the coin shop over a hidden home screen.
    void OnClickShopCoin();
    // The lucky wheel and the daily gift, each over a hidden home screen.
    void OnClickSpin();
    void OnClickDailyRewardBtn();
    void OnClickSetting();
    // The skin shop opens over the home screen, which stays.
    void OnClickSkins();
    void OnClickMode();
    void ShowComingSoonIQ();
    // Deletes the whole player record; only in UnlockAll builds.
    void ClearALl();
    void SetTimerHome();
    zv::Seq UpdateTimer();
    void OnLanguageChanged();
    // A page that stands over the shown home screen (Panel::coversHome) has opened: the countdown
    // would peek half out under its bottom edge, so it hides until no such page is open. It keeps
    // counting meanwhile, so it comes back with the right time.
    void PageOverHome(Panel* page);
    // The countdown shows unless a covering page is still open.
    void RefreshCountdown();
    // The home character wears the current skin.
    void RefreshHero();
    // HH:MM:SS to the coming local midnight.
    static std::string CountdownText(zv::TimeSpan left);
    // The lucky wheel's rule: a free spin is due 24 hours after the last one.
    static bool SpinDue();

    void OnDestroyed() override;
    void OnDisabled() override { timerRunning_ = false; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("fakeLoading", &Home::fakeLoading)
            .Field("levelText", &Home::levelText)
            .Field("updateText", &Home::updateText)
            .Field("homeCountdownText", &Home::homeCountdownText)
            .Field("notiSpin", &Home::notiSpin)
            .Method("PostInit", &Home::PostInit)
            .Method("SetUp", &Home::SetUp)
            .Method("Show", &Home::Show)
            .Method("Hide", &Home::Hide)
            .Method("Active", &Home::Active)
            .Method("Deactive", &Home::Deactive)
            .Method("PlayNow", &Home::PlayNow)
            .Method("PlayChallenge", &Home::PlayChallenge)
            .Method("OnClickSelectLevel", &Home::OnClickSelectLevel)
            .Method("OnClickShopCoin", &Home::OnClickShopCoin)
            .Method("OnClickSetting", &Home::OnClickSetting)
            .Method("OnClickSkins", &Home::OnClickSkins)
            .Method("OnClickMode", &Home::OnClickMode)
            .Method("ShowComingSoonIQ", &Home::ShowComingSoonIQ)
            .Method("ClearALl", &Home::ClearALl)
            .Method("SetTimerHome", &Home::SetTimerHome)
            .Method("OnClickSpin", &Home::OnClickSpin)
            .Method("OnClickDailyRewardBtn", &Home::OnClickDailyRewardBtn);
    }

private:
    static inline zv::Ref<Home> instance_;
    int languageListener_ = 0;
    bool timerRunning_ = false;
    std::vector<zv::Ref<Panel>> pagesOver_;
    void RefreshLevelText();
    // Opens a page that covers the home screen, which then goes; a page missing from the scene is
    // logged and the home screen stays.
    template <class P>
    void OpenPage(P* page, const char* name) {
        if (!page) return LogMissing(name);
        page->SetUp();
        Deactive();
    }
    static void LogMissing(const char* name);
};
