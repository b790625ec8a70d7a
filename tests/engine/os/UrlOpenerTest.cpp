/*
 * Tests two gates in front of the operating system: which links may be opened, and which package
 * ids may be looked up as files. Both go through tables of accepted and refused texts. The link
 * test installs a backend that only records, so nothing is really opened, and the lookup test adds
 * its own folder to the shared search list and takes it out again.
 */
#include "engine/os/AppLookup.h"
#include "engine/os/UrlOpener.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace zv;

TEST(UrlOpener, RefusesEverythingButSafeLinks) {
    struct Case {
        // A std::string, so a row can carry a NUL by giving its length: 20 characters of address,
        // the NUL and an x make 22. The address also sets the last two rows: 20 + 2028 = 2048
        // characters pass, one more is refused.
        std::string url;
        bool ok;
    } cases[] = {
        {"https://play.example.com/store/apps/details?id=com.example.zavuz", true},
        {"mailto:support@example.com?subject=Zavuz", true},
        {"http://127.0.0.1:8080/", true},
        {"http://localhost/", true},
        {"http://example.com/", false},          // plain http off the machine
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://x#Intent;end", false},
        {"-https://example.com", false},         // would read as an option
        {"--help", false},
        {"https://example.com/a b", false},      // whitespace
        {"https://example.com/\n", false},       // control character
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com/\x7F", false},
        {"https://", false},
        {"mailto:", false},
        {"", false},
        {"https://example.com/" + std::string(2048 - 20, 'a'), true},
        {"https://example.com/" + std::string(2048 - 19, 'a'), false}, // 2,049 characters
    };
    auto headless = std::make_shared<HeadlessUrlOpener>();
    UrlOpener::Set(headless);
    size_t expectedOpened = 0;
    for (auto& c : cases) {
        // Check returns an empty text for an acceptable link.
        EXPECT_EQ(UrlOpener::Check(c.url).empty(), c.ok) << c.url.substr(0, 60);
        EXPECT_EQ(UrlOpener::Open(c.url), c.ok) << c.url.substr(0, 60);
        expectedOpened += c.ok;
    }
    EXPECT_EQ(headless->opened.size(), expectedOpened); // refusals never reach the backend
    UrlOpener::Set(nullptr);
}

TEST(AppLookup, ChecksThePackageIdBeforeItBecomesAPath) {
    // An id needs at least two parts separated by single dots, and no part may start with a digit.
    struct Case {
        const char* id;
        bool valid;
    } cases[] = {{"com.example.zavuz", true}, {"org.Example.app_2", true}, {"a.b", true},
                 {"zavuz", false}, {"../../etc/passwd", false}, {"com/example", false}, {"com..example", false},
                 {".com.example", false}, {"com.example.", false}, {"com.1example", false}, {"com.ex ample", false},
                 {"", false}};
    for (auto& c : cases) EXPECT_EQ(AppLookup::IsValidPackageId(c.id), c.valid) << c.id;

    // The process id keeps parallel runs out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("zv-apps-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "com.example.installed.desktop") << "[Desktop Entry]\n";
    // This is the name the id "." would lead to. Since the file exists, the last lookup can fail
    // only because the id itself is refused.
    std::ofstream(dir / "..desktop") << "";
    AppLookup::Folders().insert(AppLookup::Folders().begin(), dir.string());
    EXPECT_TRUE(AppLookup::IsInstalled("com.example.installed"));
    EXPECT_FALSE(AppLookup::IsInstalled("com.example.missing"));
    EXPECT_FALSE(AppLookup::IsInstalled("."));
    // Removes the entry put at the front above, so the list must not gain another front entry in
    // between.
    AppLookup::Folders().erase(AppLookup::Folders().begin());
    std::filesystem::remove_all(dir);
}
