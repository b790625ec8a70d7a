// The log file on disk: it rotates when it passes its size limit, keeping two older files, and a
// damaged value copied into a message cannot make one line of the file huge.
#include "engine/core/Log.h"

#include "../store/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zv {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct LogFile : ::testing::Test {
    test::TempDir dir;
    std::string path = dir.File("zavuz.log");
    void SetUp() override { Log::SetEchoInfo(false); }
    void TearDown() override {
        Log::CloseFile();
        Log::SetFileLimit(Log::kDefaultFileLimit);
    }
    uintmax_t Size(const std::string& suffix) const {
        std::error_code ec;
        auto n = fs::file_size(path + suffix, ec);
        return ec ? 0 : n;
    }
};

// "[info] " + 93 characters + "\n": every line is exactly 101 bytes in the file.
std::string Line(int i) {
    std::string s = "line " + std::to_string(i) + " ";
    return s + std::string(93 - s.size(), 'x');
}

TEST_F(LogFile, RotatesAtTheDefaultLimitKeepingTwoOlderFiles) {
    ASSERT_TRUE(Log::OpenFile(path));
    const size_t line = 101;
    ASSERT_EQ(std::string("[info] ").size() + Line(0).size() + 1, line);
    // Up to the line that reaches the limit everything is in the one file.
    const int perFile = int((Log::kDefaultFileLimit + line - 1) / line);
    for (int i = 0; i < perFile - 1; ++i) Log::Info(Line(i));
    EXPECT_LT(Size(""), Log::kDefaultFileLimit);
    EXPECT_FALSE(fs::exists(path + ".1"));
    Log::Info(Line(perFile - 1)); // reaches 4 MB: the file moves aside, a fresh one starts
    EXPECT_EQ(Size(".1"), uintmax_t(perFile) * line);
    EXPECT_GE(Size(".1"), Log::kDefaultFileLimit);
    EXPECT_EQ(Size(""), 0u);

    // Two more limits' worth: the first file has become ".2", the second ".1", nothing older kept.
    for (int i = perFile; i < 3 * perFile + 10; ++i) Log::Info(Line(i));
    EXPECT_TRUE(fs::exists(path + ".2"));
    EXPECT_FALSE(fs::exists(path + ".3"));
    EXPECT_EQ(Size(""), 10u * line);
    std::string newest = ReadAll(path), older = ReadAll(path + ".1"), oldest = ReadAll(path + ".2");
    EXPECT_EQ(newest.rfind("[info] " + Line(3 * perFile + 9) + "\n"), newest.size() - line);
    EXPECT_EQ(older.find("[info] " + Line(2 * perFile) + "\n"), 0u);
    EXPECT_EQ(oldest.find("[info] " + Line(perFile) + "\n"), 0u);
    EXPECT_EQ(oldest.find(Line(0)), std::string::npos) << "the first file is gone";
}

TEST_F(LogFile, AFileAlreadyPastTheLimitMovesAsideWhenOpened) {
    Log::SetFileLimit(1000);
    { std::ofstream(path) << std::string(1500, 'y') << "\n"; }
    ASSERT_TRUE(Log::OpenFile(path));
    Log::Warning("after the restart");
    EXPECT_EQ(Size(".1"), 1501u);
    EXPECT_EQ(ReadAll(path), "[warning] after the restart\n");
}

TEST_F(LogFile, LongLinesAreCutInTheFileButHooksHearThemWhole) {
    ASSERT_TRUE(Log::OpenFile(path));
    size_t heard = 0;
    int hook = Log::AddHook([&](LogLevel, std::string_view m) { heard = m.size(); });
    // 100 KB of a value read from a damaged record, with a two-byte character across the cut.
    std::string value = std::string(Log::kMaxLine - 1 - 11, 'v') + "\xC3\xA9" + std::string(100'000, 'w');
    Log::Info("bad value: " + value);
    Log::RemoveHook(hook);
    EXPECT_EQ(heard, value.size() + 11);
    std::string file = ReadAll(path);
    EXPECT_LT(file.size(), Log::kMaxLine + 100);
    EXPECT_NE(file.find(" bytes cut)\n"), std::string::npos) << file.substr(file.size() - 60);
    // The cut keeps whole characters: the two-byte one is either complete or left out.
    size_t cut = file.find("... (");
    ASSERT_NE(cut, std::string::npos);
    EXPECT_EQ(file[cut - 1], 'v');
    EXPECT_EQ(Log::CutLine("short"), "short");
}

} // namespace
} // namespace zv
