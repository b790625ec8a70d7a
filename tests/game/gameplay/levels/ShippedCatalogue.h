#pragma once
// The level templates the game ships under assets/Mode0 .. Mode3, for the tests that go over all of
// them, and a fixture that plays one of them the way the catalogue puts a level in the scene.
#include "tests/game/gameplay/HandTestKit.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace zvtest {

inline const std::string kShippedAssets = std::string(ZAVUZ_SOURCE_DIR) + "/assets";

// The level numbers of the files "Level N.json" under assets/Mode<mode>, in order.
inline std::vector<int> ShippedLevels(int mode) {
    std::vector<int> levels;
    std::error_code ec;
    const std::regex name(R"(Level ([1-9][0-9]*)\.json)");
    for (const auto& entry : std::filesystem::directory_iterator(kShippedAssets + "/Mode" + std::to_string(mode), ec)) {
        std::smatch m;
        std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, name)) levels.push_back(std::stoi(m[1]));
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

// (mode, level) of every shipped template.
inline std::vector<std::pair<int, int>> AllShippedLevels() {
    std::vector<std::pair<int, int>> out;
    for (int mode = 0; mode < 4; ++mode)
        for (int level : ShippedLevels(mode)) out.emplace_back(mode, level);
    return out;
}

inline std::string ShippedLevelName(const ::testing::TestParamInfo<std::pair<int, int>>& info) {
    return "Mode" + std::to_string(info.param.first) + "_Level" + std::to_string(info.param.second);
}

// A shipped level in play (the parameter is its mode and number).
class ShippedLevelInPlay : public HandLevel, public ::testing::WithParamInterface<std::pair<int, int>> {
public:
    std::string LevelFile() const override {
        return kShippedAssets + "/Mode" + std::to_string(GetParam().first) + "/Level " +
               std::to_string(GetParam().second) + ".json";
    }
};

} // namespace zvtest
