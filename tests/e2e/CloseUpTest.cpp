// After a win and after a loss the close-up of the character shows on the screen between the
// outcome and the result screen: captures of the real binary, read back pixel by pixel.
#include "Run.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int Distance(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

struct Capture {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, SDL_FreeSurface};
    Rgb At(int x, int y) const {
        const auto* p = static_cast<const Uint32*>(surface->pixels);
        Uint32 v = p[y * surface->pitch / 4 + x];
        return {int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)};
    }
};

std::optional<Capture> Load(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return std::nullopt;
    Capture c;
    c.surface.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(raw);
    if (!c.surface || c.surface->w != 1080 || c.surface->h != 1920) return std::nullopt;
    return c;
}

// The close-up's picture on the 1080x1920 screen (its frame is 760x600, centred 260 px above the
// middle; the picture inside it 720x560) and a point on the frame's dark outline.
constexpr int kLeft = 180, kTop = 420, kWidth = 720, kHeight = 560;
constexpr int kOutlineX = 540, kOutlineY = 960 - 260 - 300 + 2;
constexpr int kOutlineLeftX = 540 - 380 + 2, kOutlineLeftY = 960 - 260;
const Rgb kPanelInside{255, 247, 232}; // the frame's cream, what an empty picture would show

std::optional<Capture> Play(int level, const std::string& kind, double seconds) {
    std::string script = std::string(ZAVUZ_SOURCE_DIR) + "/tests/e2e/data/Mode0/Level " + std::to_string(level) + "." +
                         kind + ".txt";
    std::ostringstream name;
    name << "closeup" << level << kind << seconds;
    std::string dir = e2e::TempDir(name.str());
    std::string png = dir + "/capture.png";
    std::ostringstream args;
    args << "--headless --seconds " << seconds << " --mode 0 --level " << level << " --script " << e2e::Quote(script)
         << " --data-dir " << e2e::Quote(dir) << " --capture " << e2e::Quote(png);
    auto r = e2e::Run(args.str());
    if (r.status != 0) {
        ADD_FAILURE() << r.output;
        return std::nullopt;
    }
    return Load(png);
}

// Share of a grid over the picture where the capture shows something other than both the level as
// it looked during play and an empty frame.
double CloseUpShare(const Capture& shot, const Capture& playing) {
    int shown = 0, points = 0;
    for (int i = 1; i < 12; ++i)
        for (int j = 1; j < 10; ++j) {
            int x = kLeft + kWidth * i / 12, y = kTop + kHeight * j / 10;
            Rgb c = shot.At(x, y);
            ++points;
            shown += c.Distance(playing.At(x, y)) > 40 && c.Distance(kPanelInside) > 40;
        }
    return double(shown) / points;
}

struct CloseUpCase {
    int level;
    const char* kind;
    double playing;       // a moment of play before the outcome (seconds of the run: boot comes first)
    double from, to;      // the outcome and the result screen fall inside this span of game time
};

std::ostream& operator<<(std::ostream& os, const CloseUpCase& c) { return os << "Level " << c.level << " " << c.kind; }

class CloseUp : public ::testing::TestWithParam<CloseUpCase> {};

bool Dark(Rgb c) { return c.r + c.g + c.b < 200; }

// The frame's dark outline at the top and on the left: the close-up's card is on the screen.
bool Framed(const Capture& shot) {
    return Dark(shot.At(kOutlineX, kOutlineY)) && Dark(shot.At(kOutlineLeftX, kOutlineLeftY));
}

// Captures every half second of the span (the drag's timing is the level's, so the test does not pin
// the moment): the card must show in some of them with the close-up in it (not an empty frame, not
// the level as it was), and not in the last, where the result screen has taken its place.
TEST_P(CloseUp, ShowsBetweenTheOutcomeAndTheResultScreen) {
    const CloseUpCase& c = GetParam();
    auto playing = Play(c.level, c.kind, c.playing);
    ASSERT_TRUE(playing);
    EXPECT_FALSE(Framed(*playing)) << "no close-up while playing";
    int seen = 0;
    for (double t = c.from; t <= c.to + 1e-9; t += 0.5) {
        auto shot = Play(c.level, c.kind, t);
        ASSERT_TRUE(shot) << "at " << t << " s";
        if (!Framed(*shot)) continue;
        ++seen;
        EXPECT_GE(CloseUpShare(*shot, *playing), 0.5) << "the frame shows the close-up at " << t << " s";
    }
    EXPECT_GE(seen, 2) << "the close-up shows for at least a second";
    auto result = Play(c.level, c.kind, c.to);
    ASSERT_TRUE(result);
    EXPECT_FALSE(Framed(*result)) << "hidden once the result screen is up";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, CloseUp,
                         ::testing::Values(CloseUpCase{1, "win", 5.0, 7.0, 12.0},
                                           CloseUpCase{11, "lose", 4.0, 4.0, 9.0}));

} // namespace
