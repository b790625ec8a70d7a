#include "engine/render/WindowPresent.h"

#include "engine/core/Log.h"
#include "engine/render/Letterbox.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zv {

// GLX_MESA_copy_sub_buffer, reached through SDL's GL loader (no link to GL or X11 of our own).
struct WindowPresenter::Glx {
#if defined(SDL_VIDEO_DRIVER_X11)
    using CopySubBuffer = void (*)(Display*, ::Window, int, int, int, int);
    Display* display = nullptr;
    ::Window drawable = 0;
    CopySubBuffer copy = nullptr;
#endif
};

const char* WindowPresenter::PathName(PartialPath p) {
    switch (p) {
    case PartialPath::WindowSurface: return "the window surface's rectangles";
    case PartialPath::GlxCopySubBuffer: return "GLX_MESA_copy_sub_buffer";
    case PartialPath::Whole: break;
    }
    return "none (every present is whole)";
}

WindowPresenter::WindowPresenter(SDL_Window* w, SDL_Renderer* r, Vec2 logicalSize)
    : window(w), renderer(r), logical(logicalSize) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return;
    if (info.flags & SDL_RENDERER_SOFTWARE) {
        path = PartialPath::WindowSurface;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    else if (info.name && std::strcmp(info.name, "opengl") == 0) {
        SDL_SysWMinfo wm;
        SDL_VERSION(&wm.version);
        if (SDL_GetWindowWMInfo(window, &wm) && wm.subsystem == SDL_SYSWM_X11) {
            using QueryExtensions = const char* (*)(Display*, int);
            auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
            auto copy = reinterpret_cast<Glx::CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
            const char* ext = query ? query(wm.info.x11.display, DefaultScreen(wm.info.x11.display)) : nullptr;
            if (copy && ext && std::strstr(ext, "GLX_MESA_copy_sub_buffer")) {
                glx = std::make_unique<Glx>();
                glx->display = wm.info.x11.display;
                glx->drawable = wm.info.x11.window;
                glx->copy = copy;
                path = PartialPath::GlxCopySubBuffer;
            }
        }
    }
#endif
    Log::Info(std::string("render: a changed part of a frame is presented through ") + PathName(path));
}

WindowPresenter::~WindowPresenter() = default;

void WindowPresenter::PresentAll(SDL_Texture* canvas) {
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, canvas, nullptr, nullptr); // the logical size letter-boxes it
    SDL_RenderPresent(renderer);
}

void WindowPresenter::WindowRectOf(const SDL_Rect& box, int margin, Vec2 logicalSize, Vec2 outputSize, int& x,
                                   int& y, int& w, int& h) {
    Letterbox lb = Letterbox::Fit(outputSize, logicalSize);
    Vec2 a = lb.LogicalToWindow({float(box.x - margin), float(box.y - margin)});
    Vec2 b = lb.LogicalToWindow({float(box.x + box.w + margin), float(box.y + box.h + margin)});
    int x0 = std::max(0, int(std::floor(a.x))), y0 = std::max(0, int(std::floor(a.y)));
    int x1 = std::min(int(outputSize.x), int(std::ceil(b.x))), y1 = std::min(int(outputSize.y), int(std::ceil(b.y)));
    x = x0, y = y0, w = std::max(0, x1 - x0), h = std::max(0, y1 - y0);
}

bool WindowPresenter::PresentPart(SDL_Texture* canvas, const SDL_Rect& box) {
    if (path == PartialPath::Whole) return false;
    if (box.w <= 0 || box.h <= 0) { // nothing of the canvas changed: the window shows it already
        lastX = lastY = lastW = lastH = 0;
        return true;
    }
    // The pixels the rectangle below is counted in: the window surface's, or GL's drawable's.
    int outW = 0, outH = 0;
    if (path == PartialPath::WindowSurface) {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        if (s) outW = s->w, outH = s->h;
    } else {
        SDL_GL_GetDrawableSize(window, &outW, &outH);
    }
    if (outW <= 0 || outH <= 0) return false;
    SDL_SetRenderTarget(renderer, nullptr);
    if (path == PartialPath::GlxCopySubBuffer) {
        // The whole canvas is drawn as for a full present, so every pixel comes out exactly as
        // it would then, but only inside a clip a little larger than the box: the rectangle
        // copied below (a pixel around the box) lies inside what was drawn, whatever the
        // rounding of the scaling and of the clip. The rest of the back buffer is never shown.
        constexpr int kClipMargin = 4;
        SDL_Rect clip{box.x - kClipMargin, box.y - kClipMargin, box.w + 2 * kClipMargin, box.h + 2 * kClipMargin};
        SDL_RenderSetClipRect(renderer, &clip);
        SDL_RenderCopy(renderer, canvas, nullptr, nullptr);
        SDL_RenderSetClipRect(renderer, nullptr);
    } else {
        // The software renderer's scaled copy starts its rows and columns afresh at a clip's
        // edge, which would shift the box's pixels against their neighbours: the surface gets the
        // whole canvas (no clear: the bars keep their black) and only the box goes to the screen.
        SDL_RenderCopy(renderer, canvas, nullptr, nullptr);
    }
    SDL_RenderFlush(renderer);
    int x = 0, y = 0, w = 0, h = 0;
    WindowRectOf(box, 1, logical, {float(outW), float(outH)}, x, y, w, h);
    lastX = x, lastY = y, lastW = w, lastH = h;
    if (w <= 0 || h <= 0) return true;
    switch (path) {
    case PartialPath::WindowSurface: {
        SDL_Rect r{x, y, w, h};
        if (SDL_UpdateWindowSurfaceRects(window, &r, 1) != 0) return false;
        return true;
    }
    case PartialPath::GlxCopySubBuffer:
#if defined(SDL_VIDEO_DRIVER_X11)
        // GLX counts rows from the bottom; the copy flushes the drawing before it.
        glx->copy(glx->display, glx->drawable, x, outH - (y + h), w, h);
        return true;
#else
        return false;
#endif
    case PartialPath::Whole: break;
    }
    return false;
}

} // namespace zv
