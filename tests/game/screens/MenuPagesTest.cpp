// The home screen's mode buttons, the settings page, the language dialog and the skin shop on the
// shipped layouts, and the home screen's own rules (countdown, wheel dot, random-play label).
#include "MenuTestKit.h"

#include "engine/os/DateTime.h"
#include "engine/core/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/RenderSystem.h"
#include "game/screens/AnimHome.h"
#include "game/screens/PulseRest.h"
#include "engine/ui/Animator.h"
#include "game/screens/ScreenHelpers.h"

#include <algorithm>
#include "game/localization/DeviceLanguage.h"
#include "engine/os/UrlOpener.h"
#include "game/screens/LanguagePanel.h"
#include "game/screens/RatePanel.h"
#include "game/screens/ModeButton.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/ShopPanel.h"
#include "game/screens/LevelChallengePanel.h"

using namespace screentest;

namespace {

// Puts the menu pages through a player's presses and checks what they leave behind: stored keys,
// label texts, sprites, sent events and opened links. The fixtures derive from MenuWorld, which
// supplies home, the message box and the hub; most pages are then copied in from their shipped
// templates with Screen(). The hub's ads state settles whether a video pays out, and the fake
// clock together with waited frames drives the countdown and the resting animations. The link
// opener, the device language query and the render scale are set through static calls, so tests
// that change them put them back.
struct ModeButtons : MenuWorld {};

TEST_F(ModeButtons, TheLockLookAndTheAnswersFollowNormalModeAroundTheThreshold) {
    auto* b = Make<ModeButton>("Mode1");
    b->mode = GameMode::Mode1;
    b->levelToUnlockMode = 16;
    b->lockSprite = "lock";
    b->unlockSprite = "open";
    b->currentSprite = zv::Ref<zv::Image>(world->CreateObject("Icon", b->GetObject())->AddComponent<zv::Image>());
    b->notiObj = zv::Ref<zv::Object>(world->CreateObject("Dot", b->GetObject()));
    // Each row gives the stored progress of both modes and the expected result. A stored number is
    // the next level to play: with normal mode at 16 ten levels are open, so 10 can still be
    // played while 11 means all ten are done. At 21 more levels open and the same 11 starts again.
    struct Case {
        int mode0, mode1;
        const char* look;
        bool dot;
        const char* answer; // "start", or the message path
    } cases[] = {
        {15, 1, "lock", false, "/Common/UnlockEmojiMode"},
        {16, 1, "open", true, "start"},
        {16, 10, "open", true, "start"},               // the tenth and last open level
        {16, 11, "open", false, "/FinishMode/KeepPlayingText"}, // all ten played
        {21, 11, "open", true, "start"},               // a second threshold passed
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.mode0) + "/" + std::to_string(c.mode1));
        PrefInfo::SetTotalUnlockedLevel(c.mode0, GameMode::Mode0);
        PrefInfo::SetTotalUnlockedLevel(c.mode1, GameMode::Mode1);
        // Started() searches the whole log, so lines from the previous row would count as a start
        // in this one.
        log.lines.clear();
        b->Refresh();
        EXPECT_EQ(b->currentSprite->sprite, c.look);
        EXPECT_EQ(b->notiObj->ActiveSelf(), c.dot);
        b->OnSelected();
        if (std::string(c.answer) == "start") {
            EXPECT_TRUE(Started(std::to_string(c.mode1) + " Mode1"));
            EXPECT_EQ(Message(), "");
        } else {
            // An empty name leaves just the "LEVEL: " prefix to search for, so a start of whatever
            // level would be caught.
            EXPECT_FALSE(Started(""));
            // The lock message ends with the button's threshold, 16; the keep-playing message has
            // no number.
            std::string suffix = std::string(c.answer) == "/Common/UnlockEmojiMode" ? " 16" : "";
            EXPECT_EQ(Message(), Text(c.answer) + suffix);
            // A box left open would make Message() return this row's text in the next row.
            CloseMessage();
        }
    }
    // UnlockAll starts the mode whatever normal mode says.
    hub->adsState = AdsState::UnlockAll;
    // Normal mode is far below the threshold of 16, so only the ads state can open the mode.
    PrefInfo::SetTotalUnlockedLevel(1, GameMode::Mode0);
    log.lines.clear();
    b->OnSelected();
    // The 11 is still stored from the last row of the table.
    EXPECT_TRUE(Started("11 Mode1"));
}

struct Settings : MenuWorld {
    SettingPanel* panel = nullptr;
    void SetUp() override {
        MenuWorld::SetUp();
        PrefKeys::LowSettings.Set(1); // left from an earlier run
        // Loaded after the key is set, so the panel's initialisation has a leftover value to
        // clear.
        panel = Screen<SettingPanel>("SettingPanel");
        // A fatal failure in SetUp() makes the test framework skip the test body, so the tests can
        // use the panel without a null check.
        ASSERT_NE(panel, nullptr);
    }
};

TEST_F(Settings, TogglesLiveInTheRecordAndLowQualityIsForThisRunOnly) {
    EXPECT_EQ(PrefKeys::LowSettings.Get(), 0); // reset when the panel initialises
    panel->SetUp();
    EXPECT_FALSE(Open(home));
    EXPECT_TRUE(panel->unmuteObj->ActiveSelf());
    panel->Sound();
    EXPECT_EQ(PrefKeys::SoundOn.Get(), 0);
    EXPECT_TRUE(panel->muteObj->ActiveSelf());
    // Counted while sound is off. Clicks() gives -1 when no clip is found, and then the comparison
    // below fails instead of passing by accident.
    int clicks = Clicks();
    panel->Sound(); // back on: one click is heard
    EXPECT_EQ(PrefKeys::SoundOn.Get(), 1);
    EXPECT_EQ(Clicks(), clicks + 1);
    panel->Music();
    EXPECT_EQ(PrefKeys::MusicOn.Get(), 0);
    EXPECT_TRUE(panel->muteMusicObj->ActiveSelf());
    panel->Vibration();
    EXPECT_EQ(PrefKeys::Vibration.Get(), 0);
    EXPECT_TRUE(panel->unVibrationObj->ActiveSelf());
    panel->Vibration();
    EXPECT_EQ(PrefKeys::Vibration.Get(), 1);

    int raised = 0;
    // The handler holds a reference to the local counter, so it has to be removed before the test
    // returns.
    int id = SettingPanel::AddOnChanged([&] { ++raised; });
    // The return value tells whether full quality is on, the opposite of isLowSettings: false
    // after switching to low, true after switching back.
    EXPECT_FALSE(panel->LowSettingsToggle());
    EXPECT_TRUE(panel->isLowSettings);
    EXPECT_EQ(PrefKeys::LowSettings.Get(), 1);
    EXPECT_EQ(zv::RenderDevice::RenderScale(), 0.5f); // the window's canvas at half size
    EXPECT_TRUE(panel->LowSettingsToggle());
    EXPECT_FALSE(panel->isLowSettings);
    EXPECT_EQ(PrefKeys::LowSettings.Get(), 0);
    EXPECT_EQ(zv::RenderDevice::RenderScale(), 1.0f);
    EXPECT_EQ(raised, 2);
    SettingPanel::RemoveOnChanged(id);
    panel->LowSettingsToggle();
    // Still 2 after a third toggle, so the removed handler was not called.
    EXPECT_EQ(raised, 2);
    panel->LowSettingsToggle(); // full quality again for the tests after this one
    EXPECT_EQ(panel->version->text, Text("/Settings/VersionText") + " " + ScreenHelpers::AppVersion());
}

TEST_F(Settings, TheBackKeyClosesTheSettingsAndBringsHomeBack) {
    panel->SetUp();
    // The key answers from one second after the opening; 1.1 s is just past that.
    Wait(1.1);
    PressBack();
    Wait(1.0);
    EXPECT_FALSE(Open(panel));
    EXPECT_TRUE(Open(home));
    // The one press must be used up by the settings page and not also bring up home's quit
    // question.
    EXPECT_FALSE(home->isQuitActive);
}

// A link opener that records what it was given and takes it or not.
struct Opener : zv::IUrlOpener {
    // Returned to the caller as its answer; false plays a device on which no program took the
    // link.
    bool takes = true;
    std::vector<std::string> opened;
    bool Open(const std::string& url) override {
        // Recorded before answering, so a refused link is counted too.
        opened.push_back(url);
        return takes;
    }
};

TEST_F(Settings, FeedbackIsEncodedAndThanksOnlyWhenAMailProgramTookTheLink) {
    auto opener = std::make_shared<Opener>();
    zv::UrlOpener::Set(opener);
    panel->mailTo = "team@zavuz.example";
    EXPECT_EQ(panel->FeedbackLink(), "mailto:team@zavuz.example?subject=Feedback_Zavuz_Version" +
                                         ScreenHelpers::UrlEncode(ScreenHelpers::AppVersion()) + "&body=");
    // Everything outside the plain characters becomes percent codes byte by byte: a space is %20,
    // not a plus, and é gives two codes because it takes two bytes in UTF-8.
    EXPECT_EQ(ScreenHelpers::UrlEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
    panel->SetUp();
    // A refused link is still tried once but brings no thanks.
    opener->takes = false;
    panel->Feedback();
    EXPECT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(Message(), "");
    opener->takes = true;
    panel->Feedback();
    EXPECT_EQ(Message(), Text("/FeedbackPanel/FeedbackSuccess"));
    CloseMessage();
    panel->RateNow();
    // Three links by now: the refused mail, the accepted mail and the store page. The check is
    // fatal because back() needs a non-empty list.
    ASSERT_EQ(opener->opened.size(), 3u);
    EXPECT_EQ(opener->opened.back(), panel->storeUrlPrefix + "com.zavuz.game");
    // Settings has no TearDown() of its own, so the test removes its opener here.
    zv::UrlOpener::Set(nullptr);
}

TEST_F(Settings, FlagsFollowTheLanguageAndAnUnknownCodeShowsTheEnglishOne) {
    // The first entry spells out std::pair so the list's element type can be deduced; the others
    // are converted to it. "cn" is a code the game does store, yet it shows the same flag as the
    // unknown "xx".
    for (auto [code, flag] : {std::pair{"ru", "ru"}, {"jp", "jp"}, {"cn", "en"}, {"xx", "en"}}) {
        PrefKeys::Language.Set(code);
        panel->SetUp();
        EXPECT_EQ(panel->flagImg->sprite, std::string("sprites/ui/flags/") + flag + ".svg") << code;
        // Hidden between rounds, so each code is read by a fresh opening.
        panel->Deactive();
    }
    PrefKeys::Language.Set("ru");
    panel->SetUp();
    // The label shows the stored code in capitals.
    EXPECT_EQ(panel->langText->text, "RU");
}

struct Rating : MenuWorld {
    RatePanel* rate = nullptr;
    std::shared_ptr<Opener> opener = std::make_shared<Opener>();
    void SetUp() override {
        MenuWorld::SetUp();
        // In place before the panel is loaded, so no link of these tests reaches the system.
        zv::UrlOpener::Set(opener);
        rate = Screen<RatePanel>("RatePanel");
        ASSERT_NE(rate, nullptr);
        // The tests pass star indexes up to 4, which need five images.
        ASSERT_EQ(rate->starImgs.size(), 5u);
    }
    // Runs after a failed test as well, so the opener does not stay behind for the next one.
    void TearDown() override {
        zv::UrlOpener::Set(nullptr);
        MenuWorld::TearDown();
    }
    // Counts stars by their sprite; each comparison adds 1 or 0.
    int Lit() const {
        int n = 0;
        for (auto& s : rate->starImgs) n += s->sprite == rate->starActiveSprite;
        return n;
    }
};

TEST_F(Rating, FourStarsRateWithoutTheStoreAndTheAnswerIsKept) {
    rate->SetUp();
    EXPECT_FALSE(rate->rateBtn->interactable);
    EXPECT_EQ(Lit(), 0);
    // Stars are counted from zero: index 3 is the fourth star, so four are lit.
    rate->SetStar(3);
    EXPECT_TRUE(rate->rateBtn->interactable);
    EXPECT_EQ(Lit(), 4);
    EXPECT_EQ(rate->rateBtnImg->sprite, rate->notRateImg);
    rate->RateNow();
    EXPECT_TRUE(opener->opened.empty());
    // The answer is stored although no store page was opened, so the stored key does not tell how
    // many stars were given.
    EXPECT_EQ(PrefKeys::Rate.Get(), 1);
    const auto& sent = FireBaseManager::SentEvents();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "RATE_CLICK"), 1);
}

TEST_F(Rating, FiveStarsMoveTheHandEachTimeAndOpenTheStore) {
    rate->SetUp();
    Wait(0.6); // the opening pop is over
    zv::Vec3 goal = rate->endHand->Position();
    rate->SetStar(4);
    EXPECT_EQ(rate->rateBtnImg->sprite, rate->canRateImg);
    Wait(0.3);
    EXPECT_NEAR(rate->hand->Position().x, goal.x, 1);
    // Pushed 200 units off the goal. Without this the hand would already be there and the second
    // check would pass even if nothing moved.
    rate->hand->SetPosition(goal + zv::Vec3{200, 0, 0});
    rate->SetStar(4); // again: it moves again from where it is
    Wait(0.3);
    EXPECT_NEAR(rate->hand->Position().x, goal.x, 1);
    rate->RateNow();
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0], rate->StoreLink());
}

TEST_F(Rating, LaterLeavesTheQuestionOpen) {
    rate->SetUp();
    rate->SetStar(4);
    rate->Later();
    // Choosing a star stores nothing by itself; the key changes to 1 on RateNow() and stays 0
    // here.
    EXPECT_EQ(PrefKeys::Rate.Get(), 0);
    EXPECT_TRUE(opener->opened.empty());
}

struct Language : MenuWorld {};

TEST_F(Language, TheStoredLanguageIsSwitchedToAtStartAndPickingOneSwitchesAgain) {
    // 1 means the language choice has been made, so the panel uses the stored code and does not
    // ask the device.
    PrefKeys::FirstLang.Set(1);
    PrefKeys::Language.Set("ru");
    auto* panel = Screen<LanguagePanel>("LanguagePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Localization::CurrentLanguage(), "ru");
    // Guards the fixed row numbers used below: row 9 is Russian and row 7 is the one marked for
    // "jp".
    ASSERT_EQ(panel->texts.size(), 14u);
    EXPECT_EQ(panel->texts[9]->text, "Russian");
    panel->SetUp(false);
    EXPECT_TRUE(panel->images[9]->GetObject()->ActiveSelf());
    EXPECT_FALSE(panel->images[0]->GetObject()->ActiveSelf());
    // Loading the panel has already switched the language once, so earlier events are dropped and
    // only the two picks are counted.
    FireBaseManager::ClearSentEvents();
    panel->Select("ru"); // the current one again: switched and sent again
    panel->Select("jp");
    EXPECT_EQ(PrefKeys::Language.Get(), "jp");
    EXPECT_EQ(Localization::CurrentLanguage(), "jp");
    EXPECT_TRUE(panel->images[7]->GetObject()->ActiveSelf());
    const auto& sent = FireBaseManager::SentEvents();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "Panel_LanguageSwitch_ru"), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "Panel_LanguageSwitch_jp"), 1);
    EXPECT_TRUE(Open(panel)); // it stays open
}

TEST_F(Language, AChineseDeviceStoresCnWhichTheDialogDoesNotMark) {
    PrefKeys::FirstLang.Set(1);
    // Start-up turns the device's "zh" into "cn", a code for which the dialog has no row to mark.
    PrefKeys::Language.Set(DeviceLanguage::StartUpCode("zh"));
    EXPECT_EQ(PrefKeys::Language.Get(), "cn");
    auto* panel = Screen<LanguagePanel>("LanguagePanel");
    ASSERT_NE(panel, nullptr);
    panel->SetUp(false);
    for (auto& mark : panel->images) EXPECT_FALSE(mark->GetObject()->ActiveSelf());
}

TEST_F(Language, AFirstRunWithoutTheStartUpChoiceMapsTheDeviceByTheDialogsColumn) {
    PrefKeys::FirstLang.Set(0); // as if start-up had not made the choice
    // A stored "en" must lose to the device's language while the choice is still open.
    PrefKeys::Language.Set("en");
    // The query has to be in place before the panel loads, because that is when the device is
    // asked. It is taken out again straight after, so later tests do not see a Turkish device.
    DeviceLanguage::SetQuery([] { return std::string("tr"); });
    Screen<LanguagePanel>("LanguagePanel");
    DeviceLanguage::SetQuery({});
    EXPECT_EQ(PrefKeys::Language.Get(), "tr");
    // Loading also records the choice as made, so the next start keeps the stored language.
    EXPECT_EQ(PrefKeys::FirstLang.Get(), 1);
}

struct Shop : MenuWorld {
    ShopPanel* shop = nullptr;
    void SetUp() override {
        MenuWorld::SetUp();
        shop = Screen<ShopPanel>("ShopPanel");
        ASSERT_NE(shop, nullptr);
        // The tests rely on ids within these six skins, and treat 99 as lying outside them.
        ASSERT_EQ(shop->itemList.skinList.size(), 6u);
    }
    // Finds a button by its skin id and not by its place in the list. It returns null for an id
    // without a button, and the tests use the result directly, so they must ask only for ids in
    // the grid.
    ShopButton* Cell(int id) const {
        for (auto& b : shop->buttons)
            if (b->id == id) return b.Get();
        return nullptr;
    }
};

TEST_F(Shop, ASkinOf300CoinsIsBoughtWith300AndNotWith299) {
    shop->SetUp();
    // A new player owns skin 0 and wears it, so its button is the current one.
    EXPECT_EQ(shop->currentButton.Get(), Cell(0));
    EXPECT_TRUE(PrefInfo::IsUnlocked(0, 0));
    EXPECT_EQ(Cell(1)->item.price, 300);
    EXPECT_EQ(Cell(1)->priceText->text, "300<sprite=0>");
    // One coin short: the refusal must leave the coins, the lock and the worn skin as they were.
    PrefInfo::SetCoin(299);
    Cell(1)->OnClickBuyBtn();
    EXPECT_EQ(Message(), Text("/Shop/NotEnoughMoney"));
    EXPECT_EQ(PrefInfo::GetCoin(), 299);
    EXPECT_FALSE(PrefInfo::IsUnlocked(1, 0));
    EXPECT_EQ(PrefInfo::GetCurrentSkin(0), 0);
    CloseMessage();
    PrefInfo::SetCoin(300);
    // One press does three things: it takes the 300 coins, unlocks the skin and puts it on.
    Cell(1)->OnClickBuyBtn();
    EXPECT_EQ(PrefInfo::GetCoin(), 0);
    EXPECT_TRUE(PrefInfo::IsUnlocked(1, 0));
    EXPECT_EQ(PrefInfo::GetCurrentSkin(0), 1);
    EXPECT_EQ(shop->currentButton.Get(), Cell(1));
    EXPECT_EQ(Cell(1)->panelImg->overrideSprite, Cell(1)->currentSprite);
    // The rig names its skins from one, so id 1 is "2" and the previewed id 4 is "5".
    EXPECT_EQ(shop->heroAni->skin, "2");
    // Touching a locked skin previews it and keeps the current one.
    Cell(4)->OnSelected();
    EXPECT_EQ(shop->heroAni->skin, "5");
    EXPECT_EQ(PrefInfo::GetCurrentSkin(0), 1);
}

TEST_F(Shop, AVideoSkinUnlocksOnItsThirdVideoAndAFailedVideoCountsNothing) {
    shop->SetUp();
    ShopButton* ads = Cell(2);
    ASSERT_TRUE(ads->isAds);
    EXPECT_EQ(ads->priceText->text, Text("/Common/WatchAds") + "\n0/3 ADS");
    ads->OnClickBuyBtn(); // no ad network in this build: the video fails
    // The failed video leaves the stored count at 0, which is why the first paid press below shows
    // 1/3.
    EXPECT_EQ(PrefKeys::SkinAds(2).Get(), 0);
    hub->adsState = AdsState::UnlockAll; // each press counts as one video
    ads->OnClickBuyBtn();
    EXPECT_EQ(ads->priceText->text, Text("/Common/WatchAds") + "\n1/3 ADS");
    ads->OnClickBuyBtn();
    EXPECT_EQ(ads->priceText->text, Text("/Common/WatchAds") + "\n2/3 ADS");
    // Two videos are not enough; the third unlocks the skin and puts it on at once.
    EXPECT_FALSE(PrefInfo::IsUnlocked(2, 0));
    ads->OnClickBuyBtn();
    EXPECT_TRUE(PrefInfo::IsUnlocked(2, 0));
    EXPECT_EQ(PrefInfo::GetCurrentSkin(0), 2);
    const auto& sent = FireBaseManager::SentEvents();
    // Four presses but three events: the failed video sent none.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "ADS_REWARD_UNLOCK_CHARACTER"), 3);
}

TEST_F(Shop, AStoredSkinBeyondTheGridReadsAsSkinZero) {
    PrefInfo::SetCurrentSkin(99, 0);
    shop->SetUp();
    // 99 lies beyond the six skins. Reading it as 0 gives the shop a real button to mark and the
    // hero a skin that exists.
    EXPECT_EQ(shop->CurrentSkin(0), 0);
    EXPECT_EQ(shop->currentButton.Get(), Cell(0));
    EXPECT_EQ(shop->heroAni->skin, "1");
}

TEST_F(Shop, FreeCoinsComeOnlyForAWatchedVideo) {
    shop->SetUp();
    EXPECT_EQ(shop->freeCoinText->text, "100<sprite=0>");
    // No video has been watched, so the coins stay at 0; the same press under UnlockAll adds the
    // 100 shown on the label.
    shop->OnClickFreeCoin(); // the video fails
    EXPECT_EQ(PrefInfo::GetCoin(), 0);
    hub->adsState = AdsState::UnlockAll;
    shop->OnClickFreeCoin();
    EXPECT_EQ(PrefInfo::GetCoin(), 100);
}

struct HomeRules : MenuWorld {};

TEST_F(HomeRules, TheCountdownRunsToMidnightAndRollsOverToTheNextOne) {
    // One hour, two minutes and three seconds, each part padded to two digits.
    EXPECT_EQ(Home::CountdownText(zv::TimeSpan::FromSeconds(3600 + 120 + 3)), "01:02:03");
    auto* label = world->CreateObject("Countdown", home->GetObject())->AddComponent<zv::Label>();
    home->homeCountdownText = zv::Ref<zv::Label>(label);
    // Two seconds before midnight, so the label has to contain 00:00:02.
    clock->Set(zv::DateTime(2026, 6, 1, 23, 59, 58));
    home->SetUp();
    Frames(3);
    EXPECT_NE(label->text.find("00:00:02"), std::string::npos) << label->text;
    clock->Set(zv::DateTime(2026, 6, 2, 0, 0, 1));
    // Just over a second, enough for a text renewed once a second to change.
    Wait(1.1);
    EXPECT_TRUE(label->GetObject()->ActiveSelf());
    // One second into the new day 23:59:59 is left. The last digit is not compared, so a few
    // seconds of drift do not matter.
    EXPECT_NE(label->text.find("23:59:5"), std::string::npos) << label->text;
}

// The skin shop and a challenge mode's list stand over the shown home screen, whose countdown would
// sit half under their bottom edge: it hides while either is open and comes back, still counting,
// once both are gone. A small dialog leaves it be.
TEST_F(HomeRules, TheCountdownHidesUnderAPageOverHomeAndComesBackWithTheTime) {
    auto* label = world->CreateObject("Countdown", home->GetObject())->AddComponent<zv::Label>();
    home->homeCountdownText = zv::Ref<zv::Label>(label);
    auto* shop = Screen<ShopPanel>("ShopPanel");
    auto* list = Screen<LevelChallengePanel>("LevelChallengePanel");
    ASSERT_TRUE(shop && list);
    // Both pages must carry this flag for the countdown to hide under them.
    ASSERT_TRUE(shop->coversHome && list->coversHome);
    clock->Set(zv::DateTime(2026, 6, 1, 12, 0, 0));
    home->SetUp();
    home->Show();
    Frames(3);
    auto shown = [&] { return label->IsActiveAndEnabled(); };
    ASSERT_TRUE(shown());
    EXPECT_NE(label->text.find("12:00:00"), std::string::npos) << label->text;

    ScreenHelpers::ShowMessage("/Common/AvailableNextUpdateText");
    EXPECT_TRUE(Open(message));
    EXPECT_TRUE(shown());
    CloseMessage();

    shop->SetUp();
    EXPECT_FALSE(shown());
    // Two covering pages are now open at once, so closing the first must not be enough to show the
    // countdown.
    list->SetUp(GameMode::Mode1);
    EXPECT_FALSE(shown());
    // The clock moves on an hour while the label is hidden. From 13:00 eleven hours remain, so an
    // old text of 12:00:00 would be noticed when the label returns.
    clock->Set(zv::DateTime(2026, 6, 1, 13, 0, 0));
    Wait(1.1);
    shop->Close(); // the close clip plays first
    Wait(1);
    ASSERT_FALSE(Open(shop));
    EXPECT_FALSE(shown()) << "the challenge list is still open";
    PressBack(); // the list answers the back key once its opening second is over
    Wait(1);
    ASSERT_FALSE(Open(list));
    EXPECT_TRUE(shown());
    EXPECT_NE(label->text.find("11:00:0"), std::string::npos) << label->text;

    // Opened and closed again, the same page hides it again.
    shop->SetUp();
    EXPECT_FALSE(shown());
    // Deactive() skips the close clip, and the countdown is back within the same call, with no
    // frame in between.
    shop->Deactive();
    EXPECT_TRUE(shown());
}

TEST_F(HomeRules, TheWheelDotFollowsTheLuckyWheelsDay) {
    auto* dot = world->CreateObject("Dot", home->GetObject());
    home->notiSpin = zv::Ref<zv::Object>(dot);
    home->SetUp(); // a new player: a spin is due
    EXPECT_TRUE(dot->ActiveSelf());
    PrefInfo::SetLastSpinTime(zv::DateTime(2026, 6, 1, 11, 0, 0));
    // The dot is worked out in SetUp(), so each change of the stored spin or the clock needs
    // another call before it shows.
    home->SetUp();
    EXPECT_FALSE(dot->ActiveSelf());
    // A full day after the stored spin, the next one is due.
    clock->Set(zv::DateTime(2026, 6, 2, 11, 0, 0));
    home->SetUp();
    EXPECT_TRUE(dot->ActiveSelf());
}

TEST_F(HomeRules, EveryLevelFinishedMeansRandomPlayAlsoAfterALanguageSwitch) {
    // Stands past the last level, so home offers a random one instead of a number.
    PrefInfo::SetTotalUnlockedLevel(276, GameMode::Mode0);
    home->SetUp();
    home->Show();
    EXPECT_TRUE(home->isRandom);
    EXPECT_EQ(home->levelText->text, "<b>" + Text("/Common/RandomLevel") + "</b>");
    Localization::Instance()->SwitchLanguage("gm");
    // Home has rewritten the label by itself, without another Show(); Text() looks up the expected
    // words in the new language.
    EXPECT_EQ(home->levelText->text, "<b>" + Text("/Common/RandomLevel") + "</b>");
    PrefInfo::SetTotalUnlockedLevel(12, GameMode::Mode0);
    // Show() alone is enough to go from the random label back to the level number.
    home->Show();
    EXPECT_EQ(home->levelText->text, "<b>" + Text("/Common/LevelText") + " 12</b>");
}

// Left alone, the character ends its idle loop in the rest pose and holds it (the screen stops
// changing); a touch, or the screen coming back, wakes it with the flourish, and a player who keeps
// touching never sees it rest.
TEST_F(HomeRules, TheCharacterRestsWhenLeftAloneAndATouchWakesIt) {
    // Drawn the way the window draws: only frames that differ from the last are presented (on a
    // small canvas: a minute and a half of frames).
    auto screen = zv::RenderDevice::CreateHeadless(108, 192);
    ASSERT_TRUE(screen);
    screen->SetDrawOnlyChanges(true);
    zv::RenderSystem render(*world, *screen);
    // The scene is drawn on each frame, while the device presents only pictures that changed, so
    // the presented count tells whether anything moved.
    render.SetDrawEveryFrame(true);
    auto* cam = Make<zv::Camera>("Cam");
    cam->GetObject()->SetPosition({0, 0, -10});
    cam->isMain = true;
    cam->size = 5;
    // Runs the given time and returns how many changed pictures were presented in it.
    auto presentsOver = [&](double seconds) {
        int64_t before = screen->FramesPresented();
        Wait(seconds);
        return screen->FramesPresented() - before;
    };
    // In the world, as the scene's rig is, seen by the camera.
    zv::Object* h = world->CreateObject("Hero");
    h->SetPosition({0, -1.5f, 0});
    h->SetActive(false); // the file is read when the component comes alive
    auto* ske = h->AddComponent<zv::SkeletonAnimation>();
    ske->dataFile = "characters/hero.json";
    ske->animationName = "home";
    // Played once, so the flourish can end and give way to the idle loop.
    ske->loop = false;
    auto* hero = h->AddComponent<AnimHome>();
    hero->anim = zv::Ref<zv::SkeletonAnimation>(ske);
    hero->restAfter = 8;
    h->SetActive(true);
    ASSERT_TRUE(ske->IsLoaded());
    auto& state = ske->AnimationState();

    Frames(1);
    Wait(3);
    EXPECT_EQ(state.CurrentName(0), "idle") << "the flourish, then the idle loop";
    // Brings the time without a touch to about 7.9 s, just under restAfter.
    Wait(4.9);
    EXPECT_FALSE(hero->IsResting()) << "not before 8 s without a touch";
    double waited = 7.9;
    // Steps frame by frame to find the moment of rest. The limit of 20 s turns a character that
    // never rests into a failure instead of an endless loop.
    while (!hero->IsResting() && waited < 20) {
            Frames(1);
        waited += 1.0 / 60;
    }
    ASSERT_TRUE(hero->IsResting());
    // Adds up to 14.5 s. Rest comes later than the 8 s because the character first finishes the
    // loop it is in.
    EXPECT_LE(waited, 8 + 2.4 + 1.6 + 2.4 + 0.1) << "at most a flourish and two idle loops past 8 s";
    EXPECT_EQ(state.CurrentName(0), "idle");
    EXPECT_EQ(state.QueuedCount(0), 0u) << "no flourish waits";
    zv::Vec3 head = ske->BoneWorldPosition("head"), hand = ske->BoneWorldPosition("l_arm2");
    // One frame first, so the final pose has been presented before the counting starts.
    Frames(1);
    EXPECT_EQ(presentsOver(30), 0) << "a resting character is not drawn again";
    EXPECT_TRUE(hero->IsResting());
    EXPECT_EQ(ske->BoneWorldPosition("head"), head) << "the pose holds";
    EXPECT_EQ(ske->BoneWorldPosition("l_arm2"), hand);

    // A touch wakes it with the flourish.
    zv::Input::PushPointer(0, zv::PointerEvent::Down, {540, 1500});
    // The pushed touch is taken up on the next frame.
    Frames(1);
    EXPECT_FALSE(hero->IsResting());
    EXPECT_EQ(state.CurrentName(0), "home");
    zv::Input::PushPointer(0, zv::PointerEvent::Up, {540, 1500});
    Frames(1);
    // Half a second is 30 frames, and 25 leaves a little room. It also shows that the hero is in
    // the camera's view, so the earlier zero did not come from an empty picture.
    EXPECT_GE(presentsOver(0.5), 25) << "moving again, drawn every frame";
    EXPECT_NE(ske->BoneWorldPosition("l_arm2"), hand) << "the waving arm";

    // A player who touches every 5 s keeps it moving.
    for (int i = 0; i < 8; ++i) {
        // Each gap of 5 s is shorter than the 8 s needed for rest, while the eight rounds together
        // last about 40 s, far beyond the time an untouched character takes.
        Wait(5);
        EXPECT_FALSE(hero->IsResting()) << i;
        zv::Input::PushPointer(0, zv::PointerEvent::Down, {540, 1500});
        Frames(1);
        zv::Input::PushPointer(0, zv::PointerEvent::Up, {540, 1500});
        Frames(1);
    }

    // Resting, then the screen (with the rig) goes and comes back: awake with the flourish.
    Wait(15);
    // 15 s is past the 14.5 s worked out above as the latest moment of rest.
    ASSERT_TRUE(hero->IsResting());
    // Turning the object off and on must clear the rest without a touch.
    h->SetActive(false);
    Frames(1);
    h->SetActive(true);
    Frames(1);
    EXPECT_FALSE(hero->IsResting());
    EXPECT_EQ(state.CurrentName(0), "home");
}

// The gift's pulse rests the same way: it ends its beat, holds its first pose, and beats again at a touch.
TEST_F(HomeRules, TheGiftPulseRestsWhenLeftAloneAndATouchWakesIt) {
    zv::Object* gift = world->CreateObject("HaveGift", home->GetObject());
    // Inactive until the animator has its controller and the rest delay is set, so both components
    // come alive fully configured.
    gift->SetActive(false);
    gift->AddComponent<zv::UiRect>();
    auto* pulse = gift->AddComponent<zv::Animator>();
    pulse->controller = zv::AnimatorController::Load("anim/HintPulse");
    pulse->updateMode = zv::AnimatorUpdateMode::UnscaledTime;
    auto* rest = gift->AddComponent<PulseRest>();
    rest->restAfter = 3;
    gift->SetActive(true);
    Frames(1);
    zv::Vec3 first = gift->LocalScale();
    std::vector<zv::Vec3> beat;
    // 100 frames are about 1.7 s, less than the 3 s delay, so the pulse must still be beating at
    // the end.
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        beat.push_back(gift->LocalScale());
    }
    EXPECT_TRUE(std::any_of(beat.begin(), beat.end(), [&](zv::Vec3 s) { return !(s == first); })) << "it beats";
    EXPECT_FALSE(rest->IsResting());
    // Longer than the rest delay, with time to spare for the running beat to reach its end.
    Wait(3 + pulse->StateTime() + 5);
    ASSERT_TRUE(rest->IsResting());
    zv::Vec3 held = gift->LocalScale();
    // Two seconds of frames with exactly the same scale: the pose is held, not just passed
    // through.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        EXPECT_EQ(gift->LocalScale(), held) << i;
    }
    zv::Input::PushPointer(0, zv::PointerEvent::Down, {100, 100});
    Frames(1);
    zv::Input::PushPointer(0, zv::PointerEvent::Up, {100, 100});
    // Ten frames are about 0.17 s, still inside that swell, so the scale must differ from the held
    // one.
    Frames(10); // the beat swells in its first 0.18 s
    EXPECT_FALSE(rest->IsResting());
    EXPECT_NE(gift->LocalScale(), held) << "beating again";
}

} // namespace
