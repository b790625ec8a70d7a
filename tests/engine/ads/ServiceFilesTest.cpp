// The services' own files: the house-ad catalogue and the services settings. A bad catalogue is one
// error (file, place, reason) and fills no ad; a bad setting is named with its file and keeps its
// default, the rest of the settings still apply.
#include "engine/ads/HouseAdNetwork.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/net/ServiceSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace zv {
namespace {

namespace fs = std::filesystem;

// Collects the log lines of one level for as long as it lives; despite the name, the caller picks
// the level. The hook holds this object's address, so it must stay where it was built, and the
// destructor unhooks before the vector goes away.
struct Errors {
    std::vector<std::string> lines;
    int hook;
    explicit Errors(LogLevel wanted) {
        hook = Log::AddHook([this, wanted](LogLevel level, std::string_view m) {
            if (level == wanted) lines.emplace_back(m);
        });
    }
    ~Errors() { Log::RemoveHook(hook); }
};

// Gives each test a small asset tree with one picture, sprites/a.svg, and points the process-wide
// asset root at it. The process id in the folder name keeps test processes running side by side
// out of each other's files.
struct ServiceFiles : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("zavuz-service-files-" + std::to_string(::getpid()));
    std::string before;
    void SetUp() override {
        before = Assets::Root();
        fs::create_directories(root / "services");
        fs::create_directories(root / "sprites");
        std::ofstream(root / "sprites/a.svg") << "<svg/>";
        Assets::SetRoot(root.string());
    }
    void TearDown() override {
        // The old root goes back first, so the shared setting does not point at a deleted folder.
        Assets::SetRoot(before);
        fs::remove_all(root);
    }
};

TEST_F(ServiceFiles, BadHouseAdCataloguesAreOneClearErrorAndFillNothing) {
    struct Case {
        const char* name;
        const char* json;
        const char* says; // after the file name
    };
    // Each row breaks one rule, and its text starts with the place of the fault. Indexes count
    // from zero: in the list with 7 as its second entry, the error names banners[1].
    const Case cases[] = {
        {"NotAnObject", R"(["sprites/a.svg"])", "catalogue: expected an object"},
        {"BannersOfWrongType", R"({"banners": "sprites/a.svg"})", "banners: expected a list"},
        {"PictureOfWrongType", R"({"banners": ["sprites/a.svg", 7]})", "banners[1]: expected a name"},
        {"PictureNotThere", R"({"interstitials": ["sprites/b.svg"]})", "interstitials[0]: no picture \"sprites/b.svg\""},
        {"VideoWithoutFrames", R"({"rewarded": [{}]})", "rewarded[0]: a video needs \"frames\""},
        {"VideoWithNoFrame", R"({"rewarded": [{"frames": []}]})", "rewarded[0].frames: a video needs at least one frame"},
        {"VideoUnknownKey", R"({"rewarded": [{"frames": ["sprites/a.svg"], "fps": 3}]})", "rewarded[0].fps: unknown key"},
        {"UnknownKey", R"({"banners": [], "popups": []})", "popups: unknown key"},
        // A good part before the fault is not taken either: an ad from a half-read file could be anything.
        {"GoodThenBad", R"({"banners": ["sprites/a.svg"], "testUnits": [""]})", "testUnits[0]: expected a name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening the file truncates the previous case's text, and the temporary stream closes
        // here, so Load reads the finished file.
        std::ofstream(root / "services/cat.json") << c.json;
        // A fresh collector for each case keeps the count below to that case's errors.
        Errors errors(LogLevel::Error);
        HouseAdCatalog cat = HouseAdCatalog::Load("services/cat");
        // This has to be an ASSERT, because the next line indexes the first error.
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find("services/cat.json: " + std::string(c.says)), std::string::npos) << errors.lines[0];
        EXPECT_TRUE(cat.banners.empty() && cat.interstitials.empty() && cat.rewarded.empty() && cat.testUnits.empty());
    }
    // The control case: "about" is an accepted key, unlike "popups" above, and a video may repeat
    // a picture, so its two equal frames still count as two.
    std::ofstream(root / "services/cat.json") << R"({"about": "ours", "banners": ["sprites/a.svg"],
        "rewarded": [{"frames": ["sprites/a.svg", "sprites/a.svg"]}], "testUnits": ["t"]})";
    HouseAdCatalog good = HouseAdCatalog::Load("services/cat");
    EXPECT_EQ(good.banners.size(), 1u);
    ASSERT_EQ(good.rewarded.size(), 1u);
    EXPECT_EQ(good.rewarded[0].size(), 2u);
    EXPECT_TRUE(good.IsTestUnit("t"));
}

TEST_F(ServiceFiles, BadSettingsAreNamedWithTheirFileAndKeepTheirDefaults) {
    std::ofstream(root / "services/shipped.json") << R"({"pingPort": 80.5, "probeTimeout": 1e300, "ads": {"seed": -1,
        "fillRate": "full", "loadLatency": 2}, "analytics": {"collectorBatch": 1e3}})";
    std::ofstream(root / "over.json") << R"({"ads": {"showFailure": 7}})";
    // Hooked up before Load and before the reads, so a warning from either is caught.
    Errors warnings(LogLevel::Warning);
    ServiceSettings s = ServiceSettings::Load((root / "services/shipped.json").string(), (root / "over.json").string());
    struct Read {
        double got, fallback;
        const char* path;
    };
    // The getters run while this array is built, so their warnings are all in before the loop
    // starts. The values fail in different ways: 80.5 is not whole, 1e300 and 7 are above their
    // ranges, -1 is below its range, and "full" is not a number.
    const Read reads[] = {
        {double(s.Integer("pingPort", 80, 1, 65535)), 80, "pingPort"},
        {s.Number("probeTimeout", 5, 0.001, 60), 5, "probeTimeout"},
        {double(s.Integer("ads.seed", 3, 0, 4294967295LL)), 3, "ads.seed"},
        {s.Number("ads.fillRate", 1, 0, 1), 1, "ads.fillRate"},
        {s.Number("ads.showFailure", 0, 0, 1), 0, "ads.showFailure"},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.path);
        // Exact comparison is fine here, since a rejected read returns the very fallback passed in
        // and a double holds these whole numbers exactly.
        EXPECT_EQ(r.got, r.fallback);
        // Each line adds 1 only if it holds the quoted path and both file names, so a missing
        // warning gives 0 and a repeated one gives 2.
        int named = 0;
        for (auto& w : warnings.lines)
            named += w.find(std::string("\"") + r.path + "\" is not") != std::string::npos &&
                     w.find("shipped.json + ") != std::string::npos && w.find("over.json") != std::string::npos;
        EXPECT_EQ(named, 1) << "one warning naming the files and the field";
    }
    // The override has an "ads" object too, yet the shipped latency survives: objects merge key by
    // key instead of replacing each other.
    EXPECT_EQ(s.Number("ads.loadLatency", 0.5, 0, 60), 2) << "the good fields still apply";
    // The value also sits right on the upper limit, which shows that the range includes its ends.
    EXPECT_EQ(s.Integer("analytics.collectorBatch", 50, 1, 1000), 1000) << "1e3 is a whole number";
}

TEST_F(ServiceFiles, AnOverrideNestedTooDeepIsIgnoredWhole) {
    std::ofstream(root / "services/shipped.json") << R"({"pingPort": 81})";
    // Merging copies values, and a copy nests as deep as the value: 200,000 levels would take the stack.
    std::ofstream(root / "over.json") << "{\"pingPort\": 82, \"ads\": " << std::string(200000, '[')
                                      << std::string(200000, ']') << "}";
    Errors errors(LogLevel::Error);
    ServiceSettings s = ServiceSettings::Load((root / "services/shipped.json").string(), (root / "over.json").string());
    // The three ports tell the outcomes apart: 81 is the shipped value, 82 would mean the
    // override's shallow part got through, and 80 would mean the shipped file was lost as well.
    EXPECT_EQ(s.Integer("pingPort", 80, 1, 65535), 81);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("over.json: values nested deeper than 64"), std::string::npos) << errors.lines[0];
}

} // namespace
} // namespace zv
