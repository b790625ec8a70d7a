// Every level template the game ships under assets/Mode0 .. Mode3: it loads, it has the layout the
// catalogue relies on, its hint has what its hint type needs, and its hand and goal line are wired.
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/ui/UiGraphic.h"
#include "game/GameTypes.h"
#include "game/flow/ZavuzAradLevelMap.h"
#include "game/gameplay/HandControll.h"
#include "game/gameplay/HandGrap.h"
#include "game/gameplay/HintSetUp.h"
#include "game/gameplay/WinLoseController.h"
#include "game/localization/LocalizationText.h"
#include "tests/game/gameplay/levels/ShippedCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using zvtest::AllShippedLevels;
using zvtest::ShippedLevels;

// Built at compile time from the source folder, so the tests find the assets whatever directory
// they are started from.
const std::string kAssets = std::string(ZAVUZ_SOURCE_DIR) + "/assets";

// How many levels each mode has.
constexpr int kModeCounts[] = {275, 70, 70, 60};
// Taken from the table, so four counts give modes 0 to 3. AllShippedLevels has its own limit of 4:
// a fifth mode needs both changed, or its levels get no per-level tests.
constexpr int kModes = int(std::size(kModeCounts));

// The English texts by ID; the vocabulary check keeps every other language's IDs the same.
const std::map<std::string, std::string>& English() {
    // The lambda runs on the first call and later calls share its map. If the file cannot be read
    // the map is empty, so the checks that need a text fail instead of the program stopping.
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> out;
        zv::Json json;
        std::string error;
        if (!zv::Assets::ReadJson(kAssets + "/localization/Vocabularies_en.json", json, &error)) return out;
        // A missing field reads as an empty string, and of two entries with the same ID the later
        // one wins.
        for (const auto& e : json["_vocabularyEntries"]) out[e.value("ID", "")] = e.value("Content", "");
        return out;
    }();
    return texts;
}

// An unknown ID and an entry with empty content both give "", so one Empty() check in the tests
// covers both.
std::string EnglishText(const std::string& id) {
    auto it = English().find(id);
    return it == English().end() ? "" : it->second;
}

// Collects error lines from construction to the end of its scope. The hook holds this object's
// address, so the object must stay where it was made and the destructor must unhook it. The list
// is declared before the hook so that it exists by the time a line can arrive.
struct LogErrors {
    std::vector<std::string> lines;
    int hook = zv::Log::AddHook([this](zv::LogLevel level, std::string_view text) {
        if (level == zv::LogLevel::Error) lines.emplace_back(text);
    });
    ~LogErrors() { zv::Log::RemoveHook(hook); }
};

class ShippedLevel : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    // Runs once before the suite's first test, because the loads below use paths relative to this
    // root. The parameter list is made earlier than this, which is why ShippedCatalogue.h builds
    // full paths of its own.
    static void SetUpTestSuite() {
        zv::Assets::SetRoot(kAssets);
        RegisterAllTypes();
    }
    int Mode() const { return GetParam().first; }
    int Level() const { return GetParam().second; }
    // Relative to the asset root and without the extension, for example "Mode0/Level 12".
    std::string Path() const { return "Mode" + std::to_string(Mode()) + "/Level " + std::to_string(Level()); }
};

// A mode's folder holds levels 1 to some number without a gap, never past the mode's count; the main
// mode holds all of its levels.
TEST(ShippedLevels, AreNumberedFromOneWithoutGaps) {
    for (int mode = 0; mode < kModes; ++mode) {
        SCOPED_TRACE("Mode" + std::to_string(mode));
        std::vector<int> levels = ShippedLevels(mode);
        // The numbers come sorted, so the first mismatch is the gap: files 1, 2 and 4 give
        // levels[2] == 4 where 3 is due, and Level 3 is reported. The ASSERT ends the test there,
        // leaving later modes unchecked.
        for (size_t i = 0; i < levels.size(); ++i)
            ASSERT_EQ(levels[i], int(i) + 1) << "Level " << i + 1 << " is missing: the catalogue asks for every number";
        // An empty or absent mode folder gives an empty list and passes here; back() on it would
        // be undefined.
        if (!levels.empty()) {
            EXPECT_LE(levels.back(), kModeCounts[mode]) << "past the mode's count";
        }
    }
    EXPECT_EQ(ShippedLevels(0).size(), size_t(kModeCounts[0])) << "Mode0 ships every level";
}

TEST_P(ShippedLevel, LoadsWithTheLayoutTheCatalogueReliesOn) {
    // Must exist before the load to hear it. A template can come back non-null and still have
    // logged errors, so the result and the log are checked separately.
    LogErrors errors;
    std::string error;
    const zv::Object* root = zv::Assets::LoadTemplate(Path(), &error);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_TRUE(error.empty()) << error;
    for (const std::string& line : errors.lines) ADD_FAILURE() << "logged while loading: " << line;

    EXPECT_NE(root->GetComponent<ZavuzAradLevelMap>(), nullptr) << "the level map sits on the root";
    // The child counts are asserted because the lines below index children by position. The order
    // matters as much as the names: FindChild must also land on Child(0), so looking up by name
    // and by index reach the same object.
    ASSERT_GE(root->ChildCount(), 2) << "content and tutorial";
    const zv::Object* content = root->Child(0);
    ASSERT_GE(content->ChildCount(), 2) << "Dynamic and Static";
    EXPECT_EQ(content->Child(0)->name, "Dynamic");
    EXPECT_EQ(content->FindChild("Dynamic"), content->Child(0));
    EXPECT_EQ(content->Child(1)->name, "Static");
    EXPECT_EQ(root->Child(1)->name, "Tutorial");
    EXPECT_FALSE(content->ActiveSelf()) << "the master content is saved inactive";
}

TEST_P(ShippedLevel, HasTheHintFieldsItsHintTypeNeeds) {
    const zv::Object* root = zv::Assets::LoadTemplate(Path());
    ASSERT_NE(root, nullptr);
    const auto* map = root->GetComponent<ZavuzAradLevelMap>();
    ASSERT_NE(map, nullptr);
    switch (map->hintType) {
    case HintType::Text:
        // Only the main mode has written hints; elsewhere a Text hint would show nothing.
        EXPECT_EQ(Mode(), 0) << "a Text hint outside the main mode";
        // The key carries only the level number, as in "Hint/Level12", with no mode in it. The
        // same number in another mode would pick up the main mode's text.
        EXPECT_FALSE(EnglishText("Hint/Level" + std::to_string(Level())).empty()) << "the written hint";
        break;
    case HintType::Image:
        ASSERT_FALSE(map->hintSprite.Empty());
        EXPECT_TRUE(fs::exists(map->hintSprite.FilePath())) << map->hintSprite.path;
        break;
    case HintType::GameObject: {
        // Content is saved inactive, so the search has to take in inactive objects, hence the
        // true.
        const auto* hint = root->Child(0)->Child(0)->GetComponentInChildren<HintSetUp>(true);
        ASSERT_NE(hint, nullptr) << "a HintSetUp in Content/Dynamic";
        EXPECT_TRUE(hint->line) << "its line";
        EXPECT_GE(hint->point.size(), 2u) << "a path has two corners at least";
        for (const auto& p : hint->point) EXPECT_TRUE(p) << "a corner that points at nothing";
        break;
    }
    case HintType::NoHint:
        break;
    case HintType::Other:
        ADD_FAILURE() << "no code of the game answers an Other hint";
        break;
    }
    EXPECT_FALSE(map->finishStr.empty()) << "the win line kept with the level";
}

TEST_P(ShippedLevel, HasAWiredHandATargetAndAGoalLine) {
    const zv::Object* root = zv::Assets::LoadTemplate(Path());
    ASSERT_NE(root, nullptr);
    const zv::Object* dynamic = root->Child(0)->Child(0);
    auto hands = dynamic->GetComponentsInChildren<HandControll>(true);
    // Asserted, not expected, since front() on an empty list is undefined.
    ASSERT_EQ(hands.size(), 1u) << "one arm per level";
    const HandControll& hand = *hands.front();
    EXPECT_TRUE(hand.handPos && hand.OriginalHandPos && hand.Oldpos && hand.handSc && hand.lineCol && hand.ani)
        << "a reference of the hand points at nothing";
    EXPECT_TRUE(hand.target) << "the marker hidden at the grab";
    // Only the number of listeners is checked, not what they call.
    EXPECT_GT(hand.onWin.ListenerCount(), 0u);
    EXPECT_GT(hand.onLose.ListenerCount(), 0u);
    EXPECT_FALSE(dynamic->GetComponentsInChildren<HandGrap>(true).empty()) << "something to grab";
    EXPECT_NE(dynamic->GetComponentInChildren<WinLoseController>(true), nullptr) << "where the outcome is staged";

    // The one label found under Content is taken for the goal line. Labels under Tutorial are
    // outside this search, but another LocalizationText placed in Content could be picked instead.
    const auto* goal = root->Child(0)->GetComponentInChildren<LocalizationText>(true);
    ASSERT_NE(goal, nullptr) << "the goal line";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "Goal/X" gives 0, "MyGoal/X" gives npos.
    EXPECT_EQ(goal->_id.rfind("Goal/", 0), 0u) << goal->_id << " is not a goal line";
    EXPECT_FALSE(EnglishText(goal->_id).empty()) << goal->_id << " is not in the vocabulary";
    // A drag that begins over a UI graphic is not a drag: the level's own labels must let touches through.
    for (const auto* g : root->GetComponentsInChildren<zv::UiGraphic>(true))
        EXPECT_FALSE(g->raycastTarget) << g->GetObject()->Describe() << " takes touches off the play field";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevel, ::testing::ValuesIn(AllShippedLevels()),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             // Test names may hold only letters, digits and underscores, so Path()
                             // with its slash and space cannot serve. Mode and number together
                             // keep each name unique.
                             return "Mode" + std::to_string(info.param.first) + "_Level" + std::to_string(info.param.second);
                         });

} // namespace
