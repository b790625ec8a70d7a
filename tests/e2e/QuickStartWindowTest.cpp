// On an X11 desktop the window's first frame is drawn in software and the GL renderer takes the
// same window over after it. Played on a virtual X server of the test's own (Xvfb, with Mesa's
// software GL): the window never goes away or turns black between its first picture and the end
// of the run (SDL would unmap and remake a window of its own for GL), the log says which came
// first, and the capture at the end, read back through GL, shows the game.
#ifdef ZAVUZ_HAVE_X11
#include "Run.h"
#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
// Xlib's macros (None, Bool, Status) after gtest's headers, which use those names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// An Xvfb of this test's own on a display number it picks itself; stopped with the object.
class VirtualScreen {
public:
    VirtualScreen() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x2200x24", "-br", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes its display number once it takes connections, then a newline in a write of its
        // own: the pipe stays open until that has come too, or Xvfb dies of the closed pipe.
        std::string got;
        char buf[32];
        pollfd p{fds[0], POLLIN, 0};
        while (pid > 0 && got.find('\n') == std::string::npos && poll(&p, 1, 20000) == 1) {
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<size_t>(n));
        }
        if (got.find('\n') != std::string::npos) name = ":" + std::to_string(atoi(got.c_str()));
        close(fds[0]);
    }
    ~VirtualScreen() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    const std::string& Name() const { return name; }

private:
    pid_t pid = -1;
    std::string name;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// GL asked for by name takes over; left to choose, a machine without a GPU render node keeps the
// software renderer (Xvfb's GL would be Mesa's software one) and lets go of the handover pixels.
TEST(EndToEnd, TheWindowStartsInSoftwareAndGlTakesItOverWithoutGoingAway) {
  for (bool askGl : {true, false}) {
    SCOPED_TRACE(askGl ? "SDL_RENDER_DRIVER=opengl" : "renderer left to the game");
    const bool expectGl = askGl || !zv::RenderDevice::GpuAbsent();
    VirtualScreen screen;
    ASSERT_FALSE(screen.Name().empty()) << "Xvfb did not start (scripts/deps.sh installs it)";
    Display* d = XOpenDisplay(screen.Name().c_str());
    ASSERT_TRUE(d);
    Window root = DefaultRootWindow(d);
    int cx = DisplayWidth(d, 0) / 2, cy = DisplayHeight(d, 0) / 2;

    std::string dir = e2e::TempDir("quick-start");
    std::string png = dir + "/shot.png";
    std::atomic<bool> done{false};
    e2e::Result r;
    std::thread run([&] {
        r = e2e::Run("--seconds 2 --data-dir " + e2e::Quote(dir) + " --capture " + e2e::Quote(png), "",
                     "DISPLAY=" + screen.Name() + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy " +
                         (askGl ? "SDL_RENDER_DRIVER=opengl " : "") +
                         // the GL driver keeps its tables to the end of the process (see the boot frame test)
                         "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"");
        done = true;
    });
    // The middle of the screen, over and over while the game runs: black (the bare screen) until
    // the window's first picture, then the game until the window closes at the end.
    std::vector<bool> black;
    while (!done) {
        XImage* im = XGetImage(d, root, cx, cy, 1, 1, AllPlanes, ZPixmap);
        if (im) {
            bool isBlack = (XGetPixel(im, 0, 0) & 0xffffff) == 0;
            if (black.empty() || black.back() != isBlack) black.push_back(isBlack);
            XDestroyImage(im);
        }
    }
    run.join();
    XCloseDisplay(d);
    ASSERT_EQ(r.status, 0) << r.output;

    std::string log = ReadFile(dir + "/zavuz.log");
    size_t boot = log.find("start: boot frame presented");
    size_t next = log.find(expectGl ? "start: accelerated renderer ready" : "start: software renderer kept");
    ASSERT_NE(boot, std::string::npos) << log;
    ASSERT_NE(next, std::string::npos) << "Mesa's software GL is there under Xvfb (scripts/deps.sh)\n" << log;
    EXPECT_LT(boot, next) << log;
    EXPECT_EQ(log.find("render: the window draws with the opengl renderer") != std::string::npos, expectGl) << log;

    // black → picture → black (closed at the end), never picture → black → picture.
    int wentBlack = 0;
    for (size_t i = 1; i < black.size(); ++i) wentBlack += black[i] && !black[i - 1];
    ASSERT_GE(black.size(), 2u) << "the window never showed a picture";
    EXPECT_LE(wentBlack, 1) << "the window went away or turned black between pictures";

    // The capture is read back through GL after the switch: the game, not an empty canvas.
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_TRUE(raw) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_TRUE(s);
    Uint32 v = static_cast<const Uint32*>(s->pixels)[960 * s->pitch / 4 + 540];
    SDL_FreeSurface(s);
    EXPECT_NE(v & 0xffffff, 0u) << "the middle of the capture is black";
  }
}

} // namespace
#endif
