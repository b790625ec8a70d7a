// Draws one label per configured language, a row each, through the service and the renderer, and
// keeps it as localization_languages.png in the build folder for a person to look at (no boxes for
// missing glyphs, Arabic joined and right to left). Checked here: every row drew its text.
#include "LocalizationFixture.h"

#include "engine/render/RenderDevice.h"
#include "game/localization/LocalizationText.h"

#include <cstdlib>
#include <filesystem>

using namespace loctest;

namespace {

struct LanguageCapture : LocalizationFixture {};

TEST_F(LanguageCapture, ALabelInEveryLanguage) {
    const char* env = std::getenv("ZAVUZ_ASSETS");
    std::string root = env && *env ? env : std::string(ZAVUZ_SOURCE_DIR) + "/assets";
    if (!std::filesystem::exists(root + "/localization/LocalizationConfig.json"))
        GTEST_SKIP() << "no vocabularies under " << root << "/localization yet";
    zv::Assets::SetRoot(root);
    Localization* service = MakeService();
    const auto languages = service->LanguageSettings();
    ASSERT_FALSE(languages.empty());

    auto [level, levelLabel] = MakeUI<LocalizationText, FakeLabel>("Level");
    auto [praise, praiseLabel] = MakeUI<LocalizationText, FakeLabel>("Praise");
    level->Set("/Common/LevelText", 12);
    praise->Set("/Common/CongratulationText");
    world->Frame(); // both now follow switches

    const int rowHeight = 120, width = 1080;
    auto dev = zv::RenderDevice::CreateHeadless(width, rowHeight * int(languages.size()));
    ASSERT_TRUE(dev);
    ASSERT_TRUE(dev->Fonts().LoadFile(std::string(ZAVUZ_SOURCE_DIR) + "/assets/fonts/fonts.json"));
    const zv::Color paper = zv::Color::FromBytes(255, 248, 230);
    dev->BeginFrame(paper);
    zv::TextStyle codeStyle;
    codeStyle.font = "DejaVuSans";
    codeStyle.size = 36;
    codeStyle.color = zv::Color::FromBytes(150, 120, 100);
    codeStyle.hAlign = zv::HAlign::Left;
    for (size_t i = 0; i < languages.size(); ++i) {
        service->SwitchLanguage(languages[i].Language);
        float y = float(i) * rowHeight;
        if (i % 2) dev->DrawRect({0, y, float(width), float(rowHeight)}, zv::Color::FromBytes(245, 236, 215));
        dev->DrawText(languages[i].Language, codeStyle, zv::Rect{20, y, 100, float(rowHeight)});
        zv::TextStyle style;
        style.font = praiseLabel->font;
        style.size = 44;
        style.color = zv::Color::FromBytes(46, 16, 6);
        dev->DrawText(levelLabel->text + "   " + praiseLabel->text, style, zv::Rect{130, y, 930, float(rowHeight)});
    }
    dev->EndFrame();
    std::string out = std::string(ZAVUZ_BINARY_DIR) + "/localization_languages.png";
    EXPECT_TRUE(dev->SavePng(out)) << out;

    // Dark ink in the text area of every row.
    for (size_t i = 0; i < languages.size(); ++i) {
        int ink = 0;
        for (int y = int(i) * rowHeight; y < int(i + 1) * rowHeight; y += 2)
            for (int x = 130; x < width; x += 2) ink += dev->ReadPixel(x, y).r < 120;
        EXPECT_GT(ink, 50) << languages[i].Language << " drew no text";
    }
}

} // namespace
