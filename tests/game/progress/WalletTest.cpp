// The wallet: live balances, counters that follow them and pop, and the hide/show rules.
#include "../screens/PanelTestKit.h"

#include "game/progress/CoinManager.h"
#include "game/progress/CoinPanel.h"
#include "game/progress/PrefInfo.h"

using namespace screentest;

namespace {

// Build is a separate step and not part of SetUp, because the wallet loads its balances once and a
// test must be able to store its own starting values first.
struct Wallet : ScreenWorld {
    CoinManager* wallet = nullptr;
    std::vector<CoinPanel*> coins, gems, hints;

    CoinPanel* Counter(const std::string& name) {
        zv::Object* o = world->CreateObject(name, canvas);
        o->AddComponent<zv::UiRect>();
        auto* p = o->AddComponent<CoinPanel>();
        // No frame runs between adding the panel and filling these references, so its first frame
        // finds both the label and the icon.
        p->dataText = zv::Ref<zv::Label>(Make<zv::Label>("Value", o));
        p->coinTransform = zv::Ref<zv::Object>(world->CreateObject("Icon", o));
        return p;
    }
    // Two counters of each kind, as the home screen and a shop would have.
    void Build() {
        wallet = Make<CoinManager>("Coins");
        for (int i = 0; i < 2; ++i) {
            coins.push_back(Counter("Coin" + std::to_string(i)));
            gems.push_back(Counter("Gem" + std::to_string(i)));
            hints.push_back(Counter("Hint" + std::to_string(i)));
            wallet->coinPanels.emplace_back(coins.back());
            wallet->gemPanels.emplace_back(gems.back());
            wallet->hintPanels.emplace_back(hints.back());
        }
        // One frame starts the components. The eight after it outlast a five-frame pop, so
        // measurements begin from scale 1.
        Frames(1);
        Frames(8); // the start-up pops are over
    }
    static std::string Text(const CoinPanel* p) { return p->dataText->text; }
    static float Scale(const CoinPanel* p) { return p->coinTransform->LocalScale().x; }
    // The icon's scale on each of the next frames.
    std::vector<float> ScalesOver(const CoinPanel* p, int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            // Read before stepping, so entry 0 is the scale as the caller left it. The call also
            // moves the world on by the given number of frames.
            out.push_back(Scale(p));
            Frames(1);
        }
        return out;
    }
    static int Pops(const std::vector<float>& scales) {
        // Counts upward crossings of 1.3, not frames above it: 1.231, 1.328, 1.328, 1.231 is one
        // pop. A first entry already above 1.3 counts too.
        int n = 0;
        for (size_t i = 0; i < scales.size(); ++i)
            if (scales[i] > 1.3f && (i == 0 || scales[i - 1] <= 1.3f)) ++n;
        return n;
    }
};

TEST_F(Wallet, AFreshInstallShowsNoCoinsNoGemsAndOneHint) {
    Build();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Text(coins[size_t(i)]), "0");
        EXPECT_EQ(Text(gems[size_t(i)]), "0");
        EXPECT_EQ(Text(hints[size_t(i)]), "1");
    }
    EXPECT_EQ(wallet->GetHint(), 1);
}

TEST_F(Wallet, BalancesLoadOnceAndEveryChangeIsWrittenAndShown) {
    PrefInfo::SetCoin(7);
    PrefInfo::SetGem(3);
    PrefInfo::SetHint(4);
    Build();
    EXPECT_EQ(wallet->currentCoin, 7);
    EXPECT_EQ(wallet->currentGem, 3);
    EXPECT_EQ(wallet->currentHint, 4);
    // The record only mirrors the wallet after start.
    PrefInfo::SetCoin(1000);
    // Works from the 7 loaded at start, not the 1000 written since: 7 + 30 - 10 = 27.
    wallet->AddCoin(30);
    wallet->AddCoin(-10);
    EXPECT_EQ(PrefInfo::GetCoin(), 27);
    wallet->AddGem(-5);
    EXPECT_EQ(PrefInfo::GetGem(), -2) << "the wallet itself does not forbid a negative balance";
    // UpdateHint takes the new total, unlike AddCoin and AddGem, which take a difference.
    wallet->UpdateHint(wallet->currentHint + 1);
    EXPECT_EQ(PrefInfo::TotalHint(), 5);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Text(coins[size_t(i)]), "27");
        EXPECT_EQ(Text(gems[size_t(i)]), "-2");
        EXPECT_EQ(Text(hints[size_t(i)]), "5");
    }
}

TEST_F(Wallet, EachChangePopsEveryShownCounterInFiveFrames) {
    Build();
    wallet->AddCoin(30);
    std::vector<float> first = ScalesOver(coins[0], 7);
    // No frame has run since AddCoin when entry 0 is read, so the change itself applies the first
    // step of the pop. The peak holds for two frames and the icon is back at 1 by the sixth entry.
    const float expected[] = {1.231f, 1.328f, 1.328f, 1.231f, 1.047f, 1.0f, 1.0f};
    for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(first[i], expected[i], 0.005f) << "frame " << i;
    // This counter popped during the same seven frames, so it is at rest before the second change
    // is measured on it.
    EXPECT_FLOAT_EQ(Scale(coins[1]), 1.0f);
    wallet->AddCoin(-10);
    EXPECT_EQ(Pops(ScalesOver(coins[1], 7)), 1) << "the second change pops again";
    EXPECT_EQ(Text(coins[0]), "20");
    EXPECT_EQ(PrefInfo::GetCoin(), 20);
}

TEST_F(Wallet, AHiddenCounterTakesTheNumberWithoutAPop) {
    Build();
    coins[1]->Hide();
    wallet->AddCoin(5);
    coins[1]->Show();
    EXPECT_EQ(Text(coins[1]), "5");
    EXPECT_EQ(Pops(ScalesOver(coins[1], 7)), 0);
    // The visible counter did pop, but the seven frames above ran it out. With one entry, Pops
    // only asks whether the scale is above 1.3 right now.
    EXPECT_EQ(Pops({Scale(coins[0])}), 0);
}

TEST_F(Wallet, HideShowAndTheGemCountersFollowTheirOwnRules) {
    Build();
    auto shown = [](const std::vector<CoinPanel*>& v) {
        std::vector<bool> out;
        for (auto* p : v) out.push_back(p->GetObject()->ActiveSelf());
        return out;
    };
    // An index hides that one counter, and -1 hides the whole row.
    wallet->Hide(1);
    EXPECT_EQ(shown(coins), (std::vector<bool>{true, false}));
    wallet->Hide(-1);
    EXPECT_EQ(shown(coins), (std::vector<bool>{false, false}));
    wallet->Show(-1);
    wallet->Show(0);
    EXPECT_EQ(shown(coins), (std::vector<bool>{false, false})) << "Show brings none back";
    EXPECT_EQ(shown(gems), (std::vector<bool>{true, true})) << "coin hiding leaves the gems";
    // Unlike Show, ShowGem changes the row: index 1 turns that counter on and the other one off,
    // and -1 brings both back.
    wallet->ShowGem(1);
    EXPECT_EQ(shown(gems), (std::vector<bool>{false, true}));
    wallet->ShowGem(-1);
    EXPECT_EQ(shown(gems), (std::vector<bool>{true, true}));
    wallet->HideGem(0);
    EXPECT_EQ(shown(gems), (std::vector<bool>{false, true}));
    wallet->HideGem(-1);
    EXPECT_EQ(shown(gems), (std::vector<bool>{false, false}));
    EXPECT_EQ(shown(hints), (std::vector<bool>{true, true}));
}

} // namespace
