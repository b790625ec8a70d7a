#include "game/screens/Home.h"

#include "game/flow/Controller.h"
#include "game/flow/LaunchOptions.h"
#include "game/flow/MyDebug.h"
#include "game/progress/HeartManager.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/CoinShopPanel.h"
#include "game/screens/HeartPanel.h"

void Home::PostInit() { instance_ = zv::Ref<Home>(this); }

void Home::SetUp() {
    level = PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0);
    if (fakeLoading) fakeLoading->SetActive(false);
    RefreshLevelText();
}

void Home::RefreshLevelText() {
    if (levelText) levelText->SetText("LEVEL " + std::to_string(level));
}

void Home::Show() {
    Active();
    static bool first = true;
    if (first) MyDebug::Log("home screen up after " + std::to_string(int(LaunchOptions::Current().MillisecondsSinceStart())) + " ms");
    first = false;
}

// The hide animation arrives with the full home screen; the page simply goes away meanwhile.
void Home::Hide() {
    if (GetObject()->ActiveSelf()) Deactive();
}

void Home::Active() {
    isStarted = false;
    GetObject()->SetActive(true);
}

void Home::Deactive() {
    isStarted = false;
    GetObject()->SetActive(false);
}

void Home::PlayNow() {
    if (isStarted) return;
    if (!HeartManager::CanPlay()) {
        if (auto* hearts = HeartPanel::Instance()) hearts->SetUp();
        else MyDebug::LogError("Home.PlayNow: no life left and no HeartPanel in the scene");
        return;
    }
    if (auto* c = Controller::Instance()) c->PlayChallenge(level, GameMode::Mode0, true);
    else MyDebug::LogError("Home.PlayNow: no Controller in the scene");
}

void Home::OnClickShopCoin() {
    if (auto* shop = CoinShopPanel::Instance()) shop->SetUp();
    else {
        MyDebug::LogError("Home: no CoinShopPanel in the scene");
        return;
    }
    Deactive();
}

void Home::OnLanguageChanged() { RefreshLevelText(); }
