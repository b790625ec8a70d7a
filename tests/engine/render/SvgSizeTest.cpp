// An SVG's own size read from its header agrees with the rasteriser's, without rasterising.
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zv {
namespace {

TEST(SvgSize, HeaderFormsGiveTheSizeOrDecline) {
    struct Case {
        const char* header;
        bool known;
        Vec2 size;
    };
    // Fractions round up, so 20.2px gives 21. The tag inside the XML comment must be skipped, and
    // viewBox serves when width and height are absent, with a comma accepted between its numbers.
    // Millimetres are declined even beside a usable viewBox, and stroke-width must not pass for
    // width.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="48" viewBox="0 0 96 48">)", true, {96, 48}},
        {R"(<?xml version="1.0"?><!-- <svg width="1" height="1"> --><svg width='30px' height='20.2px'>)", true, {30, 21}},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 170,180">)", true, {170, 180}},
        {"<svg\nwidth=\"12\"\nheight=\"7\">", true, {12, 7}},
        {R"(<svg width="10mm" height="10mm" viewBox="0 0 10 10">)", false, {}},
        {R"(<svg width="50%" height="50%">)", false, {}},
        {R"(<svg stroke-width="3">)", false, {}},
        {R"(<html><body>not a picture</body></html>)", false, {}},
    };
    std::string file = (std::filesystem::temp_directory_path() / "zavuz-svgsize-test.svg").string();
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is read. The inner rect carries its own 5 by 5 size, which could show up if reading
        // ran past the header.
        std::ofstream(file) << c.header << "<rect width=\"5\" height=\"5\"/></svg>\n";
        Vec2 size;
        EXPECT_EQ(TextureCache::SvgNaturalSize(file, size), c.known) << c.header;
        if (c.known) {
            EXPECT_EQ(size, c.size) << c.header;
        }
    }
    std::filesystem::remove(file);
    Vec2 none;
    EXPECT_FALSE(TextureCache::SvgNaturalSize(file, none)) << "a missing file";
}

TEST(SvgSize, EveryShippedSvgReadsAsTheRasteriserSizesIt) {
    int checked = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(std::string(ZAVUZ_SOURCE_DIR) + "/assets")) {
        if (!e.is_regular_file() || !TextureCache::IsSvg(e.path().string())) continue;
        std::string path = e.path().string();
        Vec2 size;
        ASSERT_TRUE(TextureCache::SvgNaturalSize(path, size)) << path << ": our pictures say their size in pixels";
        // IMG_Load does the real rasterising; the surface it returns is ours to free.
        SDL_Surface* s = IMG_Load(path.c_str());
        ASSERT_TRUE(s) << path;
        EXPECT_EQ(size, (Vec2{float(s->w), float(s->h)})) << path;
        SDL_FreeSurface(s);
        ++checked;
    }
    // Without this, a walk that found no SVG would pass with nothing compared.
    EXPECT_GT(checked, 10);
}

} // namespace
} // namespace zv
