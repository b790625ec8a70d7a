/*
 * Runs the vocabulary check twice: over the game's own vocabularies, which must give no problems,
 * and over a faulty test set, which must give exactly the listed ones. The second run shows that a
 * clean result from the first means something. Problems are compared as text, so a change of
 * wording in the check has to be made here too.
 */
#include "VocabularyCheck.h"

#include "LocalizationFixture.h"

#include <cstdlib>
#include <filesystem>

using namespace loctest;

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (auto& l : lines) all += "\n  " + l;
    return all;
}

bool Has(const std::vector<std::string>& problems, const std::string& text) {
    for (auto& p : problems)
        if (p.find(text) != std::string::npos) return true;
    return false;
}

// The font list always comes from the source tree, even when ZAVUZ_ASSETS moves the vocabularies
// elsewhere.
const std::string kFonts = std::string(ZAVUZ_SOURCE_DIR) + "/assets/fonts/fonts.json";

TEST(VocabularyAssets, EveryLanguageHasTheEnglishIdsAndGlyphsForItsText) {
    const char* env = std::getenv("ZAVUZ_ASSETS");
    // An empty ZAVUZ_ASSETS counts as unset.
    std::string folder = (env && *env ? env : std::string(ZAVUZ_SOURCE_DIR) + "/assets") + "/localization";
    if (!std::filesystem::exists(folder + "/LocalizationConfig.json"))
        GTEST_SKIP() << "no " << folder << "/LocalizationConfig.json in this tree yet; the check runs once the "
                     << "vocabularies are merged";
    VocabularyCheckResult r = CheckVocabularies(folder, kFonts);
    EXPECT_TRUE(r.problems.empty()) << r.problems.size() << " problems:" << Joined(r.problems);
    EXPECT_GE(r.languages.size(), 15u) << "fourteen languages and cn";
    // Guards against passing because no text was looked at.
    EXPECT_GT(r.characters, 0);
}

// The check itself finds what it is meant to find.
TEST(VocabularyAssets, TheCheckReportsMissingIdsGlyphsAndFonts) {
    VocabularyCheckResult r = CheckVocabularies(DataDir("check/localization"), kFonts);
    struct Case {
        const char* text;
    } expected[] = {
        {"fr: lacks Common/Second"},
        {"fr: has Common/Extra, which English lacks"},
        {"fr: no glyph for U+13000"},
        {"fr: Common/Bad names font \"NoSuchFace\""},
        {"ar: default font \"NotoSansArab\" is not in the font list"},
        {"Vocabularies_fr.json: Common/Twice appears twice"},
        {"no vocabulary for configured language jp"},
    };
    for (const Case& c : expected) EXPECT_TRUE(Has(r.problems, c.text)) << c.text << Joined(r.problems);
    // Equal counts mean that nothing beyond the seven expected problems was reported, for example
    // the same missing glyph twice.
    EXPECT_EQ(r.problems.size(), std::size(expected)) << Joined(r.problems);
    EXPECT_FALSE(Has(r.problems, "in:")) << "Devanagari comes from the fallback fonts the renderer uses";
    EXPECT_FALSE(Has(r.problems, "en:")) << "English is fine, tags and line breaks included";
}

} // namespace
