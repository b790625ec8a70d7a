// The game's data assets read through the registry (vocabularies, the localization configuration,
// sound banks): a wrong type, a missing field, a number out of its field's range or a clip that is
// not there is one error naming the file, the place and the reason, and nothing of the file is used.
#include "engine/core/Assets.h"
#include "engine/core/DataAsset.h"
#include "game/GameTypes.h"
#include "game/audio/SoundPrefab.h"
#include "game/localization/LocalizationConfig.h"
#include "game/localization/VocabulariesAsset.h"

#include <gtest/gtest.h>

namespace {

// One broken input for ExpectRefused. The text in says is matched as a part of the message, so it
// may leave out the beginning of the place, such as the asset's name.
struct BadFile {
    const char* name;
    const char* json;
    const char* says; // the place and the reason
};

// Reads the text as an R and expects a refusal whose message starts with the file name and
// contains the expected place and reason. R has to be given at the call, since no argument carries
// it.
template <class R>
void ExpectRefused(const BadFile& c) {
    SCOPED_TRACE(c.name);
    R out;
    std::string error;
    // The text is parsed first, so it must be valid JSON; what gets refused is its content. The
    // name data.json is passed along for the message to repeat.
    EXPECT_FALSE(zv::ReadDataAsset(zv::Json::parse(c.json), "data.json", out, &error));
    // rfind with start 0 can match only at the very beginning, which makes this a prefix check.
    EXPECT_EQ(error.rfind("data.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
}

struct DataFiles : ::testing::Test {
    void SetUp() override {
        // The sound bank cases need the real asset folder: a clip path is checked against the
        // files there, so a good one such as audio/spin.ogg has to resolve.
        zv::Assets::SetRoot(std::string(ZAVUZ_SOURCE_DIR) + "/assets");
        RegisterAllTypes();
    }
};

TEST_F(DataFiles, BadVocabulariesAreOneClearError) {
    // Apart from its one defect each input is well formed, so the message cannot come from
    // something else. The two Type cases differ: 7 is a number outside the enum, 1e10 is not
    // accepted as an enum value at all.
    const BadFile cases[] = {
        {"NotAnObject", "[]", "VocabulariesAsset: expected an object"},
        {"LanguageOfWrongType", R"({"_language": 5, "_vocabularyEntries": []})", "VocabulariesAsset._language: expected a string"},
        {"NoEntries", R"({"_language": "en"})", "missing field \"_vocabularyEntries\""},
        {"NoLanguage", R"({"_vocabularyEntries": []})", "missing field \"_language\""},
        {"EntryWithoutID", R"({"_language": "en", "_vocabularyEntries": [{"Language": "en", "Content": "Day"}]})",
         "VocabulariesAsset._vocabularyEntries[0]: missing field \"ID\""},
        {"EntryWithoutLanguage", R"({"_language": "en", "_vocabularyEntries": [{"ID": "A/B", "Content": "Day"}]})",
         "_vocabularyEntries[0]: missing field \"Language\""},
        {"EntryTypeOutOfRange",
         R"({"_language": "en", "_vocabularyEntries": [{"ID": "A/B", "Language": "en", "Content": "", "Type": 7}]})",
         "_vocabularyEntries[0].Type: enum value out of range"},
        {"EntryTypeHuge",
         R"({"_language": "en", "_vocabularyEntries": [{"ID": "A/B", "Language": "en", "Content": "", "Type": 1e10}]})",
         "_vocabularyEntries[0].Type: expected an enum value"},
        {"UnknownField", R"({"_language": "en", "_vocabularyEntries": [], "_entries": []})", "unknown field \"_entries\""},
    };
    for (const BadFile& c : cases) ExpectRefused<VocabulariesAsset>(c);
    // The counterpart: an entry without a defect is read, so the refusals above come from the
    // defects. It has no Type, which shows that the field may be left out.
    VocabulariesAsset good;
    std::string error;
    EXPECT_TRUE(zv::ReadDataAsset(zv::Json::parse(R"({"_language": "en", "_vocabularyEntries": [
        {"ID": "A/B", "Language": "en", "Content": "Day"}]})"), "data.json", good, &error)) << error;
}

TEST_F(DataFiles, BadLocalizationConfigurationsAreOneClearError) {
    const BadFile cases[] = {
        {"NoLanguages", R"({"_allFonts": []})", "missing field \"_languageSettings\""},
        {"LanguagesOfWrongType", R"({"_languageSettings": {"en": {}}})", "LocalizationConfig._languageSettings: expected a list"},
        {"LanguageWithoutCode", R"({"_languageSettings": [{"DisplayName": "English"}]})",
         "_languageSettings[0]: missing field \"Language\""},
        {"FontOfWrongType", R"({"_languageSettings": [{"Language": "en"}], "_allFonts": [5]})", "_allFonts[0]: expected a string"},
    };
    for (const BadFile& c : cases) ExpectRefused<LocalizationConfig>(c);
}

TEST_F(DataFiles, BadSoundBanksAreOneClearError) {
    // A misspelt spin appears twice, once as the name beside a good clip and once in the clip path
    // beside a good name, so the two checks are told apart. For coinClips the message names index
    // 1: the first path passes and the second is refused.
    const BadFile cases[] = {
        {"ClipsOfWrongType", R"({"clips": 5})", "SoundPrefab.clips: expected a list"},
        {"EntryWithoutName", R"({"clips": [{"clip": "audio/clickSFX.ogg"}]})", "SoundPrefab.clips[0]: missing field \"name\""},
        {"EntryWithoutClip", R"({"clips": [{"name": "spin"}]})", "SoundPrefab.clips[0]: missing field \"clip\""},
        {"UnknownSfxName", R"({"clips": [{"name": "spinn", "clip": "audio/spin.ogg"}]})", "unknown value \"spinn\""},
        {"SfxNumberOutOfRange", R"({"clips": [{"name": 99, "clip": "audio/spin.ogg"}]})", "clips[0].name: enum value out of range"},
        {"UnknownClipFile", R"({"clips": [{"name": "spin", "clip": "audio/spinn.ogg"}]})", "no audio file \"audio/spinn.ogg\""},
        {"UnknownListClip", R"({"coinClips": ["audio/coin1.ogg", "audio/coin9.ogg"]})", "SoundPrefab.coinClips[1]: no audio file"},
        {"ListClipOfWrongType", R"({"winClips": [1]})", "SoundPrefab.winClips[0]: expected an audio clip path"},
    };
    for (const BadFile& c : cases) ExpectRefused<SoundPrefab>(c);
}

} // namespace
