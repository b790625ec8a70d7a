// What a file or a record holds never crashes, hangs or strands the game: bad asset files, a
// tampered record, and a data folder that cannot take writes, through the real binary.
#include "Run.h"

#include "RecordKit.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <limits>

namespace fs = std::filesystem;

namespace {

using e2e::OpenRecord;

// The shipped assets with one file replaced: every other entry is a link to the real one.
std::string AssetsWith(const std::string& name, const std::string& relative, const std::string& content) {
    fs::path shipped = fs::path(ZAVUZ_SOURCE_DIR) / "assets";
    fs::path root = fs::path(e2e::TempDir(name)) / "assets";
    fs::path rel(relative);
    fs::create_directories(root);
    // Link everything, splitting the folders on the way to the replaced file.
    fs::path from = shipped, to = root;
    for (auto it = rel.begin(); it != rel.end(); ++it) {
        for (auto& e : fs::directory_iterator(from))
            if (e.path().filename() != *it) fs::create_symlink(e.path(), to / e.path().filename());
        from /= *it;
        to /= *it;
        if (std::next(it) != rel.end()) fs::create_directories(to);
    }
    std::ofstream(to) << content;
    return root.string();
}

struct BadFile {
    const char* name;
    const char* file;
    const char* content;
    const char* args;
    int status;                // 0: the game goes on
    const char* mustSay;
};

TEST(Robustness, BadAssetFilesAreOneClearErrorAndTheGameGoesOnOrEndsCleanly) {
    const BadFile cases[] = {
        // A level that cannot be read goes back home, as a missing one does.
        {"LevelNameOfWrongType", "Mode0/Level 1.json", R"({"name": 5, "components": []})", "--mode 0 --level 1", 0,
         "\"name\" must be a string"},
        {"LevelPositionBeyondWorld", "Mode0/Level 1.json", R"({"name": "L", "position": [1.8e19, 0, 0]})",
         "--mode 0 --level 1", 0, "world bound"},
        {"LevelIntFromHugeNumber", "Mode0/Level 1.json",
         R"({"name": "L", "children": [{"name": "S", "components": [{"component": "SpriteRenderer", "sortingOrder": 1e10}]}]})",
         "--mode 0 --level 1", 0, "number out of range"},
        // Without the boot or the game scene there is nothing to play: a message and a failure.
        {"BootSceneNameOfWrongType", "scenes/boot.json", R"({"objects": [{"name": 5}]})", "", 1, "boot.json"},
        {"SceneListNameOfWrongType", "scenes/scenes.json", R"(["boot", 1, "game"])", "", 1, "scenes.json: [1]: expected a scene name"},
        {"GameSceneWrongType", "scenes/game.json", R"({"objects": [{"name": "Canvas", "active": "yes"}]})", "", 1,
         "the game scene could not be loaded"},
        {"SoundBankWrongType", "audio/SoundBank.json", R"({"clips": 5})", "", 0, "SoundBank"},
        {"VocabularyWrongType", "localization/Vocabularies_en.json", R"({"_language": 5})", "", 0, "Vocabularies_en"},
        // A number past a double's range is refused by the JSON reader itself; that is the file's fault too.
        {"LevelNumberPastDouble", "Mode0/Level 1.json", R"({"name": "L", "position": [1e999, 0, 0]})",
         "--mode 0 --level 1", 0, "number overflow"},
        {"SoundBankEntryWithoutName", "audio/SoundBank.json", R"({"clips": [{"clip": "audio/clickSFX.ogg"}]})", "",
         0, "clips[0]: missing field \"name\""},
        {"SoundBankUnknownClip", "audio/SoundBank.json", R"({"clips": [], "winClips": ["audio/nowhere.ogg"]})", "", 0,
         "no audio file \"audio/nowhere.ogg\""},
        {"VocabularyEntryWithoutContent", "localization/Vocabularies_en.json",
         R"({"_language": "en", "_vocabularyEntries": [{"ID": "Common/LevelText", "Language": "en"}]})", "", 0,
         "missing field \"Content\""},
        {"LocalizationConfigLanguageMissing", "localization/LocalizationConfig.json",
         R"({"_languageSettings": [{"DisplayName": "English"}]})", "", 0, "missing field \"Language\""},
        {"FontListIndexOutOfRange", "fonts/fonts.json",
         R"({"fonts": {"DejaVuSans": {"files": ["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"], "index": 1e10}}})", "",
         0, "fonts.DejaVuSans.index: expected a number from 0 to 65535"},
        {"PanelClipBeyondFloat", "anim/PanelOpen.json", R"({"curves": [{"property": "alpha", "keys": [[1e39, 1]]}]})",
         "", 0, "keys[0][0]: expected a number from -100000 to 100000"},
        {"HeroSkeletonBeyondWorld", "characters/hero.json", R"({"bones": [{"name": "root", "x": 1e30}]})", "", 0,
         "bones[0] (root).x: number beyond the world bound"},
        {"HouseAdsUnknownPicture", "services/houseads.json", R"({"banners": ["sprites/ads/none.svg"]})", "", 0,
         "banners[0]: no picture"},
        {"ServicesPortNotWhole", "services/services.json", R"({"pingPort": 80.5, "hosts": ["127.0.0.1"]})", "", 0,
         "\"pingPort\" is not a whole number from 1 to 65535"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        std::string assets = AssetsWith(std::string("bad-") + c.name, c.file, c.content);
        std::string data = e2e::TempDir(std::string("bad-data-") + c.name);
        auto r = e2e::Run("--headless --seconds 5 --list-ui --data-dir " + e2e::Quote(data) + " " + c.args, assets);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.mustSay), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.file), std::string::npos) << "the error names the file\n" << r.output;
        if (c.status == 0) {
            EXPECT_NE(r.output.find("Canvas/Home/PlayButton\n"), std::string::npos) << "the home screen is up\n" << r.output;
        }
    }
}

TEST(Robustness, ATamperedRecordStartsOnAPlayableHomeScreen) {
    std::string dir = e2e::TempDir("tampered");
    {
        auto rec = OpenRecord(dir);
        rec->SetInt("TotalUnlockedLevel_Mode0", INT_MAX); // used to hang the IQ seeding
        rec->SetInt("IQTest", 0);
        rec->SetInt("Star1_Mode0", INT_MIN);
        rec->SetInt("Stats_1_Mode0", 5);
        rec->SetInt("Heart", INT_MAX);
        rec->SetInt("TotalExtraLife", INT_MIN);
        rec->SetInt("Coin", INT_MAX);
        rec->SetInt("Hint", INT_MIN);
        rec->SetInt("CurrentDailyIndex", INT_MAX);
        rec->SetInt("Skin0", INT_MAX);     // the hero's skin name is this plus one
        rec->SetString("Language", "../../../../etc/passwd"); // names a vocabulary file
        rec->SetString("LastSpinTime", "9999-12-31 23:59:59");  // would hold the free spin back for ever
        rec->SetString("LastDieTime", std::string(100000, '9'));
        rec->SetFloat("IQ", std::numeric_limits<float>::infinity());
    }
    auto r = e2e::Run("--headless --seconds 6 --list-ui --data-dir " + e2e::Quote(dir));
    ASSERT_EQ(r.status, 0) << r.output.substr(0, 4000);
    EXPECT_NE(r.output.find("Canvas/Home/PlayButton\n"), std::string::npos) << r.output.substr(0, 4000);
    EXPECT_LT(r.output.size(), 200000u) << "a long value is cut in the log, not copied";
    EXPECT_NE(r.output.find("\"TotalUnlockedLevel_Mode0\" holds 2147483647, outside"), std::string::npos)
        << r.output.substr(0, 4000);
    EXPECT_NE(r.output.find("is not a language code; no vocabulary read"), std::string::npos) << r.output.substr(0, 4000);
}

// A data folder that cannot take writes (a file-size limit stands in for a full disk): the bot's
// summary fails the levels whose writes failed, the run fails, the player is told.
TEST(Robustness, AFullDiskIsToldAndFailsTheRun) {
    std::string dir = e2e::TempDir("full");
    ASSERT_EQ(e2e::Run("--headless --seconds 1 --data-dir " + e2e::Quote(dir)).status, 0);
    // 32 KB: the record opens (its shared-memory index takes 32 KB) but its log of changes soon
    // cannot grow; sh counts ulimit -f in 512-byte blocks.
    auto r = e2e::Run("--headless --bot --mode 0 --levels 1-12 --data-dir " + e2e::Quote(dir), "",
                      "ulimit -f 64; trap '' XFSZ;");
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("\n12 passed, 0 failed"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("record write(s) failed"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the player is told"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("write(s) of the player record failed"), std::string::npos) << r.output;
    // The record is as it was before the failing write, whole; with space again play goes on and is kept.
    auto again = e2e::Run("--headless --bot --mode 0 --levels 1-2 --data-dir " + e2e::Quote(dir));
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_GE(OpenRecord(dir)->GetInt("TotalUnlockedLevel_Mode0", 0), 3);
}

} // namespace
