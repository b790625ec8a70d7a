// artcheck: loads every SVG under the given folders the way the game does (SDL2_image's nanosvg),
// reports each file's size, and fails on anything our renderer would draw wrong or not at all:
// a failed or empty raster, a missing viewBox/width/height, features nanosvg ignores (text,
// filters, masks, clip paths, patterns, <use>, CSS), gradients of more than two stops, and colours
// that are not in assets/palette.json. With --sheet DIR it also writes one contact sheet per
// folder (DIR/<folder>.png), drawn from the same rasters, to look at many files at once.
//
// Build (from the repo root):
//   g++ -std=c++20 -O2 -Wall -Wextra tools/artcheck/artcheck.cpp -o /tmp/artcheck $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf)
// Run:
//   /tmp/artcheck [--palette assets/palette.json] [--sheet /tmp/sheets] assets
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, not an error. ReadPalette turns that into
// its own message, and Lint reports it as having no <svg> element.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Lower(std::string s) {
    // The cast matters: std::tolower is undefined for negative values, which plain char can hold
    // for non-ASCII bytes in paths or SVG text.
    for (auto& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

// The palette's hex values, upper-cased. Read with a regex so the checker needs no JSON library.
std::set<std::string> ReadPalette(const fs::path& p, std::string& error) {
    std::set<std::string> colours;
    std::string text = ReadFile(p);
    if (text.empty()) {
        error = "cannot read palette " + p.string();
        return colours;
    }
    // The quotes are part of the match, so only strings that are exactly # and six hex digits
    // count as palette colours.
    std::regex hex("\"(#[0-9A-Fa-f]{6})\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), hex); it != std::sregex_iterator(); ++it) {
        std::string c = (*it)[1];
        // Lint upper-cases the colours it finds as well, so the set lookup there does not depend
        // on how either file writes its hex digits.
        std::transform(c.begin(), c.end(), c.begin(), ::toupper);
        colours.insert(c);
    }
    if (colours.empty()) error = "no colours in palette " + p.string();
    return colours;
}

// Problems in the SVG text that nanosvg would silently draw wrong.
std::vector<std::string> Lint(const std::string& text, const std::set<std::string>& palette) {
    std::vector<std::string> problems;
    std::smatch m;
    std::regex root("<svg\\b[^>]*>");
    if (!std::regex_search(text, m, root)) {
        // With no root tag the other checks are skipped, so such a file gets this one problem from
        // Lint.
        problems.push_back("no <svg> element");
        return problems;
    }
    std::string head = m.str();
    for (const char* attr : {"viewBox", "width", "height"}) {
        // The leading \s keeps an attribute such as stroke-width from passing as width.
        if (!std::regex_search(head, std::regex(std::string("\\s") + attr + "\\s*=")))
            problems.push_back(std::string("<svg> has no ") + attr);
    }
    // The needles below are lower case, so <clipPath must be searched for as <clippath. Each
    // needle is reported once per file, however often it occurs.
    std::string low = Lower(text);
    for (const char* bad : {"<text", "<tspan", "<filter", "<mask", "<clippath", "<pattern", "<use", "<style",
                            "<image", "<symbol", "<foreignobject", " class=", "filter=", "mask=", "clip-path="}) {
        if (low.find(bad) != std::string::npos) problems.push_back(std::string("uses ") + bad);
    }
    // [\s\S] also crosses line breaks, and the lazy *? stops at the first closing tag, so two
    // neighbouring gradients are not counted as one.
    std::regex grad("<(linear|radial)Gradient\\b[\\s\\S]*?</(linear|radial)Gradient>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), grad); it != std::sregex_iterator(); ++it) {
        std::string g = it->str();
        size_t stops = 0;
        for (size_t pos = 0; (pos = g.find("<stop", pos)) != std::string::npos; ++pos) ++stops;
        if (stops > 2) problems.push_back("a gradient with " + std::to_string(stops) + " stops (at most 2)");
        // nanosvg reads bounding-box coordinates only as percentages: x2="1" is one pixel, not the far edge.
        std::smatch open;
        // Cut at the first '>' so that only the gradient's own attributes are tested, not those of
        // its stops.
        std::string tag = g.substr(0, g.find('>'));
        // Without userSpaceOnUse a gradient uses bounding-box units, the SVG default. Even a zero
        // must then carry its percent sign: x1="0" is reported, x1="0%" is not.
        if (tag.find("userSpaceOnUse") == std::string::npos) {
            std::regex coord("\\s(x1|y1|x2|y2|cx|cy|fx|fy|r)\\s*=\\s*\"([^\"]*)\"");
            for (auto c = std::sregex_iterator(tag.begin(), tag.end(), coord); c != std::sregex_iterator(); ++c)
                if ((*c)[2].str().find('%') == std::string::npos)
                    problems.push_back("gradient " + (*c)[1].str() + "=\"" + (*c)[2].str() +
                                       "\" without %: nanosvg takes it as pixels");
        }
    }
    // The \b keeps the three-digit form from matching the front of a longer value: #A1B2C3 is
    // taken whole, not as #A1B.
    std::regex hex("#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{3})\\b");
    std::set<std::string> strangers;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), hex); it != std::sregex_iterator(); ++it) {
        std::string c = it->str();
        std::transform(c.begin(), c.end(), c.begin(), ::toupper);
        // Short colours are doubled digit by digit to compare with the palette: #1af is #1AF by
        // now and becomes #11AAFF.
        if (c.size() == 4) c = std::string("#") + c[1] + c[1] + c[2] + c[2] + c[3] + c[3];
        if (!palette.count(c)) strangers.insert(c);
    }
    for (const auto& c : strangers) problems.push_back("colour " + c + " is not in the palette");
    if (std::regex_search(low, std::regex("rgb\\s*\\(|hsl\\s*\\(")))
        problems.push_back("colour written as rgb()/hsl(): use the palette's hex values");
    return problems;
}

// Takes ownership of the surface: the input is freed whether or not the conversion works, and the
// caller frees the result. Null passes through, so a failed load can be wrapped directly and
// tested afterwards. RGBA32 fixes the byte order in memory, which Coverage relies on to find alpha
// at offset 3.
SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Surface* out = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return out;
}

// Share of pixels that are not fully transparent: 0 means nanosvg drew nothing.
double Coverage(SDL_Surface* s) {
    size_t solid = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a row may be padded beyond w * 4.
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] > 0) ++solid;
    }
    SDL_UnlockSurface(s);
    return (s->w > 0 && s->h > 0) ? double(solid) / (double(s->w) * s->h) : 0;
}

// Renders the SVG again at thumbnail size instead of scaling a raster. The longer side becomes box
// and the 0 lets SDL_image derive the other: 200x100 with box 180 gives 180x90. The caller owns
// the surface.
SDL_Surface* LoadFitted(const fs::path& p, int natW, int natH, int box) {
    SDL_RWops* rw = SDL_RWFromFile(p.string().c_str(), "rb");
    if (!rw) return nullptr;
    bool wide = natW * 1.0 / std::max(1, natH) > 1.0;
    SDL_Surface* s = wide ? IMG_LoadSizedSVG_RW(rw, box, 0) : IMG_LoadSizedSVG_RW(rw, 0, box);
    SDL_RWclose(rw);
    return ToRgba(s);
}

// Holds a plain pointer and frees nothing, so copies share the image; main frees it once the sheet
// is written. failed means the file had some problem, so a failed thumb can still have an image.
struct Thumb {
    std::string name;
    SDL_Surface* image = nullptr;
    bool failed = false;
};

void WriteSheet(const fs::path& out, const std::vector<Thumb>& thumbs, TTF_Font* font, int cell) {
    const int cols = thumbs.size() > 24 ? 8 : 6;
    const int label = font ? 18 : 0;
    const int pad = 8;
    // Rounds up so a partly filled last row gets its space: 30 thumbs use 8 columns and (30 + 7) /
    // 8 = 4 rows.
    int rows = int((thumbs.size() + cols - 1) / cols);
    int w = cols * (cell + pad) + pad, h = rows * (cell + label + pad) + pad;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 120, 120, 128, 255));
    for (size_t i = 0; i < thumbs.size(); ++i) {
        int cx = pad + int(i % cols) * (cell + pad), cy = pad + int(i / cols) * (cell + label + pad);
        SDL_Rect bg{cx, cy, cell, cell};
        // A light checker behind each picture so both light and dark art shows its edges.
        for (int ty = 0; ty < cell; ty += 16)
            for (int tx = 0; tx < cell; tx += 16) {
                // The last tile is trimmed to stay inside the cell: at 180 pixels it starts at 176
                // and is 4 wide.
                SDL_Rect t{cx + tx, cy + ty, std::min(16, cell - tx), std::min(16, cell - ty)};
                bool odd = ((tx + ty) / 16) % 2;
                SDL_FillRect(sheet, &t, SDL_MapRGBA(sheet->format, odd ? 200 : 222, odd ? 200 : 222, odd ? 206 : 228, 255));
            }
        // Painted over the checker but under the picture, so a flagged file stays visible on
        // magenta, and one that did not load is a solid magenta square.
        if (thumbs[i].failed) SDL_FillRect(sheet, &bg, SDL_MapRGBA(sheet->format, 255, 0, 255, 255));
        if (SDL_Surface* img = thumbs[i].image) {
            SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_BLEND);
            SDL_Rect dst{cx + (cell - img->w) / 2, cy + (cell - img->h) / 2, img->w, img->h};
            SDL_BlitSurface(img, nullptr, sheet, &dst);
        }
        if (font) {
            SDL_Color ink{255, 255, 255, 255};
            if (SDL_Surface* t = TTF_RenderUTF8_Blended(font, thumbs[i].name.c_str(), ink)) {
                // A name wider than the cell is cut off, not squeezed, because source and target
                // share the same limited width.
                SDL_Rect dst{cx, cy + cell + 1, std::min(t->w, cell), t->h};
                SDL_Rect src{0, 0, std::min(t->w, cell), t->h};
                SDL_BlitSurface(t, &src, sheet, &dst);
                SDL_FreeSurface(t);
            }
        }
    }
    // A sheet that cannot be saved is only reported; it does not change the exit code.
    if (IMG_SavePNG(sheet, out.string().c_str()) != 0)
        std::fprintf(stderr, "cannot write %s: %s\n", out.string().c_str(), IMG_GetError());
    SDL_FreeSurface(sheet);
}

} // namespace

// Exits with 0 when no file has a problem, 1 when at least one has, and 2 when the palette or SDL
// cannot be set up.
int main(int argc, char** argv) {
    fs::path palettePath = "assets/palette.json";
    fs::path sheetDir;
    std::vector<fs::path> roots;
    // Thumbnail side in pixels. --cell cannot take it below 32, which is also the result for text
    // that is not a number, since atoi gives 0.
    int cell = 180;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--palette" && i + 1 < argc) palettePath = argv[++i];
        else if (a == "--sheet" && i + 1 < argc) sheetDir = argv[++i];
        else if (a == "--cell" && i + 1 < argc) cell = std::max(32, std::atoi(argv[++i]));
        else roots.emplace_back(a);
    }
    if (roots.empty()) roots.emplace_back("assets");

    std::string error;
    auto palette = ReadPalette(palettePath, error);
    if (!error.empty()) {
        std::fprintf(stderr, "artcheck: %s\n", error.c_str());
        return 2;
    }
    if (SDL_Init(0) != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "artcheck: SDL start failed: %s\n", SDL_GetError());
        return 2;
    }
    // Stays null without --sheet or when the font cannot be opened; WriteSheet then leaves out the
    // labels and their 18 pixels per row.
    TTF_Font* font = nullptr;
    if (!sheetDir.empty()) {
        fs::create_directories(sheetDir);
        if (TTF_Init() == 0) font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12);
    }

    std::vector<fs::path> files;
    for (const auto& r : roots) {
        // A file named directly is checked whatever its extension; the .svg filter applies only to
        // folder contents.
        if (fs::is_regular_file(r)) files.push_back(r);
        else if (fs::is_directory(r))
            for (const auto& e : fs::recursive_directory_iterator(r))
                if (e.is_regular_file() && Lower(e.path().extension().string()) == ".svg") files.push_back(e.path());
    }
    // Directory iteration has no fixed order, so sorting keeps the report and the sheets the same
    // from run to run.
    std::sort(files.begin(), files.end());

    std::map<fs::path, std::vector<Thumb>> sheets;
    int bad = 0;
    for (const auto& f : files) {
        std::vector<std::string> problems = Lint(ReadFile(f), palette);
        SDL_Surface* s = ToRgba(IMG_Load(f.string().c_str()));
        // Both stay 0 when loading fails, which prints as 0x0 and keeps LoadFitted from being
        // called below.
        int w = 0, h = 0;
        if (!s) problems.push_back(std::string("IMG_Load failed: ") + IMG_GetError());
        else {
            w = s->w;
            h = s->h;
            if (Coverage(s) == 0) problems.push_back("the raster is empty (nothing drawn)");
            SDL_FreeSurface(s);
        }
        std::printf("%-60s %5dx%-5d %s\n", f.string().c_str(), w, h, problems.empty() ? "ok" : "FAIL");
        for (const auto& p : problems) std::printf("    %s\n", p.c_str());
        // Counts files, not problems, so it cannot exceed files.size() in the subtraction of the
        // summary.
        if (!problems.empty()) ++bad;
        if (!sheetDir.empty()) {
            Thumb t{f.stem().string(), w ? LoadFitted(f, w, h, cell) : nullptr, !problems.empty()};
            sheets[f.parent_path()].push_back(t);
        }
    }
    for (auto& [dir, thumbs] : sheets) {
        std::string name = dir.string();
        // Slashes would point into subfolders of sheetDir, so assets/ui/icons becomes
        // assets_ui_icons.png.
        std::replace(name.begin(), name.end(), '/', '_');
        WriteSheet(sheetDir / (name + ".png"), thumbs, font, cell);
        // Thumbs without an image are fine here: SDL_FreeSurface ignores null.
        for (auto& t : thumbs) SDL_FreeSurface(t.image);
        std::printf("sheet %s\n", (sheetDir / (name + ".png")).string().c_str());
    }
    std::printf("%zu files, %zu clean, %d with problems\n", files.size(), files.size() - bad, bad);
    if (font) TTF_CloseFont(font);
    IMG_Quit();
    SDL_Quit();
    return bad ? 1 : 0;
}
