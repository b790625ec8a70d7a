/*
 * Checks the sound bank as data: the shipped bank against the SFX names and the audio manifest,
 * inline banks with duplicate or unknown names, a bank that cannot be loaded, and the random
 * draws. Banks come from SoundPrefab::Load by asset path or from ReadDataAsset on parsed JSON,
 * after SetUp has set the asset root and registered the audio types. No world or manager is
 * needed, since the tests look at clips without playing them.
 */
#include "engine/core/Assets.h"
#include "engine/core/DataAsset.h"
#include "game/audio/AudioTypes.h"
#include "game/audio/SoundPrefab.h"
#include "tests/engine/store/LogCapture.h"
#include "tests/game/audio/SoundTestKit.h"

#include <gtest/gtest.h>

#include <set>

using namespace zv;

namespace {

struct Bank : ::testing::Test {
    void SetUp() override {
        zvtest::UseSourceAssets();
        RegisterAudioGameTypes();
    }
    // A missing clip becomes "(none)", so a gap in a list shows up as a readable mismatch instead
    // of a null access.
    static std::vector<std::string> Names(const std::vector<ClipRef>& clips) {
        std::vector<std::string> out;
        for (auto& c : clips) out.push_back(c ? c->Name() : "(none)");
        return out;
    }
};

TEST_F(Bank, EverySfxNameHasItsClipAndTheListsFollowTheManifest) {
    SoundPrefabRef bank = SoundPrefab::Load("audio/SoundBank");
    ASSERT_TRUE(bank);
    for (int i = 0; i < int(EnumNames<SFX>::Names().size()); ++i) {
        // The cast relies on the SFX values running from 0 without gaps, in step with the list of
        // names.
        SFX name = SFX(i);
        ClipRef clip = bank->GetClip(name);
        ASSERT_TRUE(clip) << EnumName(name);
        EXPECT_EQ(clip->Name(), EnumName(name));
        // A clip reference can be set and still hold no sound, so finding one is not enough.
        EXPECT_FALSE(clip->IsEmpty()) << EnumName(name) << " did not load";
    }

    Json manifest;
    ASSERT_TRUE(Assets::ReadJson(Assets::FilePath("audio/manifest"), manifest, nullptr));
    // Names are gathered in manifest order, and the comparisons below check that order as well as
    // the contents. Files whose bank is not a string belong to no list.
    std::map<std::string, std::vector<std::string>> lists;
    for (auto& f : manifest["files"])
        if (f["bank"].is_string()) lists[f["bank"].get<std::string>()].push_back(f["name"].get<std::string>());
    EXPECT_EQ(Names(bank->winClips), lists["winClips"]);
    EXPECT_EQ(Names(bank->loseClips), lists["loseClips"]);
    EXPECT_EQ(Names(bank->coinClips), lists["coinClips"]);
    // Only the count is compared here, because these entries pair a name with a clip; the loop
    // above has already checked the clips by name.
    EXPECT_EQ(bank->clips.size(), lists["clips"].size());
    for (auto* list : {&bank->winClips, &bank->loseClips, &bank->coinClips})
        for (auto& c : *list) EXPECT_FALSE(c->IsEmpty()) << c->Name() << " did not load";
}

TEST_F(Bank, TheLaterOfTwoEntriesWinsAndAMissingNameGivesNone) {
    // clickSFX is listed twice with different files, so the lookup shows which entry counts.
    Json j = Json::parse(R"({"clips": [
        {"name": "clickSFX", "clip": "audio/clickSFX.ogg"},
        {"name": "spin", "clip": "audio/spin.ogg"},
        {"name": "clickSFX", "clip": "audio/homeClick.ogg"}]})");
    SoundPrefab bank;
    std::string error;
    ASSERT_TRUE(ReadDataAsset(j, "inline", bank, &error)) << error;
    EXPECT_EQ(bank.GetClip(SFX::clickSFX)->Name(), "homeClick");
    EXPECT_EQ(bank.GetClip(SFX::spin)->Name(), "spin");
    EXPECT_FALSE(bank.GetClip(SFX::theme));
    EXPECT_FALSE(bank.GetWinClip()) << "an empty list draws nothing";
}

TEST_F(Bank, BadBanksAreReportedOnceAndPlayNothing) {
    Json j = Json::parse(R"({"clips": [{"name": "clik", "clip": "audio/clickSFX.ogg"}]})");
    SoundPrefab bank;
    std::string error;
    // An unknown SFX name fails the whole read, and the error quotes the value that was not
    // recognised.
    EXPECT_FALSE(ReadDataAsset(j, "inline", bank, &error));
    EXPECT_NE(error.find("unknown value \"clik\""), std::string::npos) << error;

    test::LogCapture log;
    SoundPrefabRef missing = SoundPrefab::Load("audio/NoSuchBank");
    // The second load returns the same bank as the first, without reporting the failure again.
    SoundPrefabRef again = SoundPrefab::Load("audio/NoSuchBank");
    EXPECT_EQ(log.Count(LogLevel::Error, {"audio/NoSuchBank"}), 1);
    // A failed load still gives a bank, only an empty one, so callers can look up clips in it and
    // get none.
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing, again);
    EXPECT_TRUE(missing->clips.empty());
    EXPECT_FALSE(missing->GetClip(SFX::clickSFX));
}

TEST_F(Bank, RandomDrawsComeFromTheirListAndReachEveryEntry) {
    SoundPrefabRef bank = SoundPrefab::Load("audio/SoundBank");
    // A fixed seed gives the same draws on every run, so the check that each entry is reached does
    // not depend on luck.
    SoundPrefab::SeedRandom(7);
    struct Case {
        const char* list;
        ClipRef (SoundPrefab::*draw)() const;
        const std::vector<ClipRef>* clips;
    } cases[] = {{"win", &SoundPrefab::GetWinClip, &bank->winClips},
                 {"lose", &SoundPrefab::GetLoseClip, &bank->loseClips},
                 {"coin", &SoundPrefab::GetCoinClip, &bank->coinClips}};
    for (auto& c : cases) {
        std::set<ClipRef> seen;
        for (int i = 0; i < 200; ++i) {
            ClipRef drawn = ((*bank).*c.draw)();
            ASSERT_NE(std::find(c.clips->begin(), c.clips->end(), drawn), c.clips->end()) << c.list;
            seen.insert(drawn);
        }
        // Each draw was found in the list, so equal counts mean that every entry came up. This
        // needs a list without repeated clips, since the set keeps one of each.
        EXPECT_EQ(seen.size(), c.clips->size()) << c.list;
    }
}

} // namespace
