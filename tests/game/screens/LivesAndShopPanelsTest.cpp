// The lives dialog, the coin shop and the home screen's PLAY with no life left.
#include "PanelTestKit.h"

#include "game/flow/Controller.h"
#include "game/progress/CoinManager.h"
#include "game/progress/HeartManager.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/CoinShopPanel.h"
#include "game/screens/HeartPanel.h"
#include "game/screens/Home.h"
#include "game/screens/MessagePanel.h"
#include "game/services/MasterControl.h"

using namespace screentest;

namespace {

// Build() wires a hub with a chosen ads state, the heart manager and the dialog with its three
// faces, and BuildShop() runs it first, then adds the wallet, the shop, the message box and a home
// screen. The tests press the panels' own methods and compare the managers with what PrefInfo has
// stored. The ads state decides how a video ends: UnlockAll pays the reward, AdsProduction gives
// nothing here. Stored hearts have to be written before Build() when a test starts from an empty
// stock.
struct LivesDialog : ScreenWorld {
    HeartManager* hearts = nullptr;
    HeartPanel* dialog = nullptr;
    MasterControl* hub = nullptr;
    // Stays null after Build(); only BuildShop() fills it, and the PLAY test makes its own Home.
    Home* home = nullptr;

    void Build(AdsState ads = AdsState::AdsProduction) {
        zv::Object* h = world->CreateObject("Hub");
        // The hub is inactive while adsState is written, so the component comes alive with the
        // state the test chose.
        h->SetActive(false);
        hub = h->AddComponent<MasterControl>();
        hub->adsState = ads;
        h->SetActive(true);
        hearts = Make<HeartManager>("HeartManager");
        MakeHolder({});
        dialog = AddPanel<HeartPanel>(holder, "HeartPanel");
        for (const char* face : {"Full", "Normal", "Unlimited"}) {
            zv::Ref<zv::Object> o(world->CreateObject(face, dialog->GetObject()->FindChild("Panel")));
            if (std::string(face) == "Full") dialog->fullObj = o;
            else if (std::string(face) == "Normal") dialog->normalObj = o;
            else dialog->unlimitedObj = o;
        }
        Frames(1);
    }
    // Joins the name of every active face, so two faces shown at once read as "fullnormal" and
    // fail the comparison.
    std::string Face() const {
        std::string f;
        if (dialog->fullObj->ActiveSelf()) f += "full";
        if (dialog->normalObj->ActiveSelf()) f += "normal";
        if (dialog->unlimitedObj->ActiveSelf()) f += "unlimited";
        return f;
    }
};

TEST_F(LivesDialog, ShowsTheFaceTheStockAsksForAndFollowsIt) {
    Build();
    dialog->SetUp();
    EXPECT_TRUE(Open(dialog));
    EXPECT_EQ(Face(), "full");
    // Five uses empty a full stock of five. SetUp() is not called again, so the new face can only
    // come from the open dialog following the manager.
    for (int i = 0; i < 5; ++i) hearts->UseHeart();
    EXPECT_EQ(Face(), "normal") << "refreshed while open";
    dialog->Close();
    Wait(0.5);
    EXPECT_FALSE(Open(dialog));
    // The stock is full again, yet the face keeps the last look it had while open.
    hearts->AddHeart(5);
    EXPECT_EQ(Face(), "normal") << "a closed dialog no longer follows";
    PrefInfo::SetUnlimited(true);
    dialog->SetUp();
    EXPECT_EQ(Face(), "unlimited");
}

TEST_F(LivesDialog, AFailedVideoChangesNothing) {
    PrefInfo::SetHeart(0);
    Build();
    dialog->SetUp();
    // The default AdsProduction state makes the video fail, so the stock stays at 0 and the dialog
    // stays up.
    dialog->GetHeart();
    Wait(1);
    EXPECT_EQ(hearts->currentHeart, 0);
    EXPECT_TRUE(Open(dialog));
}

TEST_F(LivesDialog, ALifeFromTheVideoClosesTheDialogHalfASecondLaterEvenWithTimeFrozen) {
    PrefInfo::SetHeart(0);
    Build(AdsState::UnlockAll);
    dialog->SetUp();
    Wait(1.2);
    zv::Time::SetTimeScale(0);
    dialog->GetHeart();
    EXPECT_EQ(hearts->currentHeart, 1);
    EXPECT_EQ(PrefInfo::GetHeart(), 1);
    // 0.4 s falls short of the half second; at 0.8 s both the delay and the close clip are over.
    Wait(0.4);
    EXPECT_TRUE(Open(dialog));
    Wait(0.4);
    EXPECT_FALSE(Open(dialog)) << "closed on unscaled time, through its clip";
    const auto& sent = FireBaseManager::SentEvents();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "HEARTPANEL_REWARD_GETHEART"), sent.end());
}

TEST_F(LivesDialog, HomePlayWithNoLifeOpensTheDialogAndStartsNothing) {
    PrefInfo::SetHeart(0);
    Build();
    auto* menuHome = Make<Home>("Home", canvas);
    menuHome->PostInit();
    auto* controller = Make<Controller>("Controller");
    (void)controller;
    Frames(1);
    menuHome->SetUp();
    menuHome->PlayNow();
    EXPECT_TRUE(Open(dialog));
    EXPECT_FALSE(menuHome->isStarted);
    EXPECT_EQ(Starts("openGame"), 0) << "no level start was asked for";
    // With a life the same press starts the level.
    hearts->AddHeart(1);
    // Nothing but the added life has changed since the refused press.
    menuHome->PlayNow();
    EXPECT_TRUE(menuHome->isStarted);
}

struct CoinShop : LivesDialog {
    CoinShopPanel* shop = nullptr;
    MessagePanel* box = nullptr;
    CoinManager* wallet = nullptr;
    void BuildShop(AdsState ads) {
        // Build() comes first because it makes the holder that the shop and the message box are
        // placed under.
        Build(ads);
        wallet = Make<CoinManager>("Coins");
        shop = AddPanel<CoinShopPanel>(holder, "CoinShopPanel", "anim/Page");
        box = AddPanel<MessagePanel>(holder, "MessagePanel");
        box->messageText = zv::Ref<zv::Label>(Make<zv::Label>("Message", box->GetObject()));
        box->titleText = zv::Ref<zv::Label>(Make<zv::Label>("Title", box->GetObject()));
        home = Make<Home>("Home", canvas);
        home->PostInit();
        Frames(1);
    }
};

TEST_F(CoinShop, AFreeHintForAVideoWithItsMessage) {
    BuildShop(AdsState::UnlockAll);
    home->Deactive();
    shop->SetUp();
    EXPECT_TRUE(Open(shop));
    shop->WatchAds();
    // The wallet starts with one hint, as the failed video below shows, so one reward makes two.
    EXPECT_EQ(wallet->currentHint, 2);
    EXPECT_EQ(PrefInfo::TotalHint(), 2);
    EXPECT_TRUE(Open(box));
    EXPECT_EQ(box->messageText->text, "You got a free hint!");
    EXPECT_EQ(box->titleText->text, "CONGRATS!");
}

TEST_F(CoinShop, AFailedVideoGivesNothingAndClosingGoesHome) {
    BuildShop(AdsState::AdsProduction);
    // Home is hidden first, so finding it open at the end proves that closing the shop brought it
    // back.
    home->Deactive();
    shop->SetUp();
    shop->WatchAds();
    EXPECT_EQ(wallet->currentHint, 1);
    EXPECT_FALSE(Open(box));
    // The back key is off for the first second after an opening.
    Wait(1.1);
    PressBack();
    Wait(0.5);
    EXPECT_FALSE(Open(shop));
    EXPECT_TRUE(Open(home)) << "the shop always returns home";
}

} // namespace
