/*
 * Drives the home screen: what the play button starts, which pages the other buttons open and the
 * countdown to midnight. SetUp prepares texts, music and the spin badge and schedules the timer,
 * while Show and Active bring the screen up. isRandom, worked out again in RefreshLevelText, makes
 * PlayNow ask GameController for a level instead of taking the unlocked one. isStarted marks a
 * start under way and is cleared when the screen is shown or hidden. The timer loop writes the
 * label's text, and RefreshCountdown decides separately whether that label is drawn.
 */
#include "game/screens/Home.h"

#include "engine/os/DeviceClock.h"
#include "engine/store/Prefs.h"
#include "game/audio/SoundManager.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/LaunchOptions.h"
#include "game/flow/MyDebug.h"
#include "game/localization/Localization.h"
#include "game/progress/PrefInfo.h"
#include "game/progress/PrefKeys.h"
#include "game/rewards/SpinPanel.h"
#include "game/rewards/UIDailyGiftPanel.h"
#include "game/screens/AnimHome.h"
#include "game/screens/CoinShopPanel.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/ScreenRoutes.h"
#include "game/screens/SelectLevelPanel.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/ShopPanel.h"

#include <algorithm>
#include <cstdio>

void Home::PostInit() {
    instance_ = zv::Ref<Home>(this);
    // A nonzero id means the listener is already in place, so a repeated PostInit does not add a
    // second one. The callback holds a Ref and tests it, so it does nothing once the screen is
    // gone.
    if (!languageListener_)
        languageListener_ = Localization::AddOnSwitchLanguageDelegate([ref = zv::Ref<Home>(this)] {
            if (auto* h = ref.Get()) h->OnLanguageChanged();
        });
}

void Home::OnDestroyed() { Localization::RemoveOnSwitchLanguageDelegate(languageListener_); }

bool Home::SpinDue() { return SpinPanel::IsFreeSpinDue(); }

void Home::SetUp() {
    if (fakeLoading && fakeLoading->ActiveSelf()) fakeLoading->SetActive(false);
    if (updateText) {
        bool coming = PrefKeys::LevelUpdateComingSoon.IsOn();
        updateText->GetObject()->SetActive(coming);
        if (coming) updateText->SetText(Localization::GetEntry(updateText.Get(), "/Home/NewLevelEveryWeek").Content);
    }
    Invoke("SetTimerHome", 0.02f);
    if (auto* sound = SoundManager::Instance()) sound->PlayMusic(SFX::menutheme, 1);
    level = PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0);
    int total = ScreenHelpers::TotalLevel(GameMode::Mode0);
    // The unlocked level passes the total once the last level is finished: with 50 levels, 51
    // means random play. A total of 0 counts as no level data and never turns random play on.
    if (total > 0 && level > total) {
        isRandom = true;
        // Builds the random pool and uses up its first entry.
        if (auto* gc = GameController::Instance()) gc->RandomLevelIndex();
    } else {
        isRandom = false;
    }
    RefreshLevelText();
    isStarted = false;
    if (notiSpin) notiSpin->SetActive(SpinDue());
}

void Home::RefreshLevelText() {
    if (!levelText) return;
    levelText->SetFont(Localization::CurrentDefaultFont());
    int total = ScreenHelpers::TotalLevel(GameMode::Mode0);
    int unlocked = PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0);
    isRandom = total > 0 && unlocked > total;
    // The inner max keeps the number at 1 or above when the total is 0; otherwise the unlocked
    // level shows, capped at the total.
    levelText->SetText("<b>" +
                       (isRandom ? Localization::GetEntry(nullptr, "/Common/RandomLevel").Content
                                 : ScreenHelpers::LevelText(std::min(unlocked, std::max(total, 1)))) +
                       "</b>");
}

void Home::Show() {
    isStarted = false;
    RefreshHero();
    if (updateText) updateText->SetFont(Localization::CurrentDefaultFont());
    RefreshLevelText();
    Active();
    // Static, so the start-up time is logged for the first Show of the run and not again when the
    // player comes back.
    static bool first = true;
    if (first) MyDebug::Log("home screen up after " + std::to_string(int(LaunchOptions::Current().MillisecondsSinceStart())) + " ms");
    first = false;
}

void Home::RefreshHero() {
    auto* hero = GetObject()->GetComponentInChildren<AnimHome>(true);
    if (!hero || !hero->anim) return;
    // Skin ids count from 0 and the character's skin names from 1, so id 0 wears "1". Before the
    // animation is loaded the name is just stored in its skin field.
    std::string skin = std::to_string(PrefInfo::GetCurrentSkin(0) + 1);
    if (hero->anim->IsLoaded()) hero->anim->SetSkin(skin);
    else hero->anim->skin = skin;
}

// No hide clip: the page goes away at once.
void Home::Hide() {
    if (GetObject()->ActiveSelf()) Deactive();
}

void Home::Active() {
    isStarted = false;
    GetObject()->SetActive(true);
    RefreshCountdown();
}

void Home::Deactive() {
    isStarted = false;
    GetObject()->SetActive(false);
}

void Home::PlayNow() {
    if (isStarted) return;
    if (!ScreenRoutes::OpenLivesIfNone()) return;
    // Set after the lives check, so a press refused for want of a life can be repeated. From here
    // a second press returns at once, and LevelChallengePanel::SetUp refuses to open too.
    isStarted = true;
    auto* gc = GameController::Instance();
    level = isRandom && gc ? gc->RandomLevelIndex() : PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0);
    if (auto* c = Controller::Instance()) c->PlayChallenge(level, GameMode::Mode0, true);
    else MyDebug::LogError("Home.PlayNow: no Controller in the scene");
    if (auto* sound = SoundManager::Instance()) {
        sound->StopMusic();
        sound->PlaySFX(SFX::homeClick, 1);
    }
}

void Home::PlayChallenge(int challenge) {
    if (!ScreenRoutes::OpenLivesIfNone()) return;
    // The button passes the GameMode's numeric value; the mode's own unlocked level is the one
    // that starts.
    GameMode mode = GameMode(challenge);
    if (auto* c = Controller::Instance()) c->PlayChallenge(PrefInfo::GetTotalUnlockedLevel(mode), mode, true);
    if (auto* sound = SoundManager::Instance()) sound->StopMusic();
}

void Home::OnClickSelectLevel() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    if (auto* panel = SelectLevelPanel::Instance()) panel->SetUp(GameMode::Mode0);
    Deactive();
}

void Home::OnClickShopCoin() { OpenPage(CoinShopPanel::Instance(), "CoinShopPanel"); }

void Home::LogMissing(const char* name) { MyDebug::LogError(std::string("Home: no ") + name + " in the scene"); }

void Home::OnClickSetting() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    // The settings page hides the home screen itself.
    if (auto* panel = SettingPanel::Instance()) panel->SetUp();
}

void Home::OnClickSkins() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    if (auto* shop = ShopPanel::Instance()) shop->SetUp();
}

void Home::OnClickMode() { ScreenHelpers::ShowMessage("/Common/AvailableNextUpdateText"); }
void Home::ShowComingSoonIQ() { ScreenHelpers::ShowMessage("/Common/AvailableNextUpdateText"); }

void Home::ClearALl() {
    if (!ScreenRoutes::UnlockAll()) return;
    if (zv::Prefs::IsSet()) zv::Prefs::Get().DeleteAll();
    MyDebug::Log("Player record cleared");
}

void Home::SetTimerHome() {
    // timerRunning_ keeps a second loop from writing the same label. With the label inactive no
    // loop starts, as it would have nothing to show.
    if (homeCountdownText && homeCountdownText->GetObject()->ActiveInHierarchy() && !timerRunning_)
        StartSequence(UpdateTimer());
}

std::string Home::CountdownText(zv::TimeSpan left) {
    char buf[16];
    // Each field is padded to two digits: 5 hours, 7 minutes and 9 seconds give "05:07:09".
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", left.Hours(), left.Minutes(), left.Seconds());
    return buf;
}

// Rewrites the label about once a second for as long as it is active in the hierarchy. On the way
// out it clears timerRunning_, as OnDisabled does, so that a later SetTimerHome can start a new
// loop.
zv::Seq Home::UpdateTimer() {
    timerRunning_ = true;
    // Today's date without its time, plus one day, is the coming midnight.
    nextDay = zv::DeviceClock::Now().Date().AddDays(1);
    homeCountdownText->GetObject()->SetActive(true);
    while (homeCountdownText && homeCountdownText->GetObject()->ActiveInHierarchy()) {
        // The rest is taken from the clock on each pass rather than counted down, so late wake-ups
        // do not add up to an error.
        countdown = nextDay - zv::DeviceClock::Now();
        // Past midnight the count starts again towards the next one instead of going away.
        if (countdown.TotalSeconds() <= 0) {
            nextDay = zv::DeviceClock::Now().Date().AddDays(1);
            countdown = nextDay - zv::DeviceClock::Now();
        }
        homeCountdownText->SetText(Localization::GetEntry(nullptr, "/Screens/Home/NewDayIn").Content + " " +
                                   CountdownText(countdown));
        co_await zv::Wait(1);
    }
    timerRunning_ = false;
}

void Home::OnLanguageChanged() { RefreshLevelText(); }

void Home::PageOverHome(Panel* page) {
    // A page that opens again while still listed is not added twice.
    if (std::none_of(pagesOver_.begin(), pagesOver_.end(), [page](const zv::Ref<Panel>& p) { return p.Get() == page; }))
        pagesOver_.emplace_back(page);
    RefreshCountdown();
}

// Drops pages that have been destroyed or closed, then shows the label if none is left. Closed
// pages leave the list here, so this has to run again after a page closes for the countdown to
// come back.
void Home::RefreshCountdown() {
    std::erase_if(pagesOver_, [](const zv::Ref<Panel>& p) { return !p || !p->IsOpen(); });
    // The label's object stays active, so the timer goes on writing the time while it is hidden.
    if (homeCountdownText) homeCountdownText->SetEnabled(pagesOver_.empty());
}

void Home::OnClickSpin() { OpenPage(SpinPanel::Instance(), "SpinPanel"); }

// Does not go through OpenPage, which would hide the home screen without asking whether the page
// really opened.
void Home::OnClickDailyRewardBtn() {
    auto* gift = UIDailyGiftPanel::Instance();
    if (!gift) {
        LogMissing("UIDailyGiftPanel");
        return;
    }
    gift->SetUp();
    // The gift page refuses while a level start is under way; then the home screen stays.
    if (gift->IsOpen()) Deactive();
}
