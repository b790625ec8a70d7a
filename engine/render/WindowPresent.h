#pragma once
// Putting the window's canvas on screen. A whole frame is copied over the window and presented;
// a frame that changed only inside a box can go out as that box alone where the platform keeps
// the window's pixels between presents:
//  - SDL's software renderer draws into the window's own surface, which holds its pixels, and
//    SDL_UpdateWindowSurfaceRects sends only the rectangle asked for to the screen (the canvas is
//    still scaled into the surface whole: its scaler cannot start at a clip's edge in step);
//  - GL on X11 with GLX_MESA_copy_sub_buffer (Mesa's software GL, the driver of a desktop
//    without a GPU and of the virtual display): the box is drawn into the back buffer and only
//    that rectangle is copied to the window, which keeps the rest of its pixels.
// Elsewhere (a phone's GL, whose back buffer is undefined after a swap) every present is whole,
// which a GPU does for next to nothing. The software GL spends tens of milliseconds of CPU on
// copying and scaling the whole canvas, so a ticking label there costs a small box instead.
#include "engine/core/Math.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace zv {

class WindowPresenter {
public:
    enum class PartialPath { Whole, WindowSurface, GlxCopySubBuffer };

    // Looks at the renderer once to choose how a part of a frame can be presented.
    WindowPresenter(SDL_Window* window, SDL_Renderer* renderer, Vec2 logicalSize);
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // The canvas over the whole window (letter-boxed), then presented.
    void PresentAll(SDL_Texture* canvas);
    // Only the logical box of the canvas goes to the window; the rest of the window must already
    // show the canvas (the last present was whole or partial, with no window event since).
    // False, with nothing done, when this platform cannot present a part.
    bool PresentPart(SDL_Texture* canvas, const SDL_Rect& box);
    bool CanPresentPart() const { return path != PartialPath::Whole; }
    PartialPath Path() const { return path; }
    static const char* PathName(PartialPath p);
    // The rectangle of window pixels the last partial present sent (for tests and the log).
    void LastPartRect(int& x, int& y, int& w, int& h) const { x = lastX, y = lastY, w = lastW, h = lastH; }

    // Window pixels covered by a logical box, grown by `margin` logical pixels and rounded out to
    // whole pixels, inside a window of outputSize pixels that letter-boxes the logical screen.
    static void WindowRectOf(const SDL_Rect& box, int margin, Vec2 logicalSize, Vec2 outputSize, int& x, int& y,
                             int& w, int& h);

private:
    struct Glx;
    SDL_Window* window;
    SDL_Renderer* renderer;
    Vec2 logical;
    PartialPath path = PartialPath::Whole;
    std::unique_ptr<Glx> glx;
    int lastX = 0, lastY = 0, lastW = 0, lastH = 0;
};

} // namespace zv
