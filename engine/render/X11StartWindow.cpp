#include "engine/render/X11StartWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>
#include <cstring>
#include <string>

#ifdef ZAVUZ_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>
#endif

namespace zv::X11StartWindow {

#ifdef ZAVUZ_HAVE_X11
namespace {

// SDL's own connection to the X server, found through a window SDL makes and never shows. Our
// window is made on it, so the window manager's messages (close, ping) go where SDL reads.
Display* SdlDisplay() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (!probe) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    Display* d = nullptr;
    if (SDL_GetWindowWMInfo(probe, &info) && info.subsystem == SDL_SYSWM_X11) d = info.info.x11.display;
    SDL_DestroyWindow(probe);
    return d;
}

// The input SDL asks for on the windows it makes.
constexpr long kEvents = FocusChangeMask | EnterWindowMask | LeaveWindowMask | ExposureMask | ButtonPressMask |
                         ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask | PropertyChangeMask |
                         StructureNotifyMask | KeymapStateMask;

void SetAtom(Display* d, Window w, const char* name, const char* value) {
    Atom a = XInternAtom(d, value, False);
    XChangeProperty(d, w, XInternAtom(d, name, False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&a), 1);
}

} // namespace

bool Available() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

SDL_Window* Open(const char* title, int x, int y, int w, int h) {
    Display* d = SdlDisplay();
    if (!d) {
        SDL_SetError("SDL's X11 display was not found");
        return nullptr;
    }
    int screen = DefaultScreen(d);
    XSetWindowAttributes attrs{};
    // Nothing paints the window until its first picture, so it never flashes another colour.
    attrs.background_pixmap = None;
    attrs.border_pixel = 0;
    attrs.colormap = DefaultColormap(d, screen);
    attrs.event_mask = kEvents;
    Window xw = XCreateWindow(d, RootWindow(d, screen), x, y, unsigned(w), unsigned(h), 0, DefaultDepth(d, screen),
                              InputOutput, DefaultVisual(d, screen), CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask,
                              &attrs);
    if (!xw) {
        SDL_SetError("the X window could not be made");
        return nullptr;
    }
    // What SDL sets on its own windows: the place asked for, keyboard input, the class, the
    // process, a normal window, and the close and ping protocols it answers.
    XSizeHints* size = XAllocSizeHints();
    XWMHints* wm = XAllocWMHints();
    XClassHint* cls = XAllocClassHint();
    size->flags = USPosition | USSize;
    size->x = x, size->y = y, size->width = w, size->height = h;
    wm->flags = InputHint | StateHint;
    wm->input = True;
    wm->initial_state = NormalState;
    char name[] = "zavuz";
    std::string klass = title && *title ? title : "Zavuz";
    cls->res_name = name;
    cls->res_class = klass.data();
    XSetWMProperties(d, xw, nullptr, nullptr, nullptr, 0, size, wm, cls);
    XFree(size);
    XFree(wm);
    XFree(cls);
    long pid = long(getpid());
    XChangeProperty(d, xw, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    SetAtom(d, xw, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL");
    Atom protocols[] = {XInternAtom(d, "WM_DELETE_WINDOW", False), XInternAtom(d, "_NET_WM_PING", False)};
    XSetWMProtocols(d, xw, protocols, 2);

    // Without OpenGL for now: the first GL renderer on it loads the library then.
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "0");
    SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(uintptr_t(xw)));
    if (!window) {
        XDestroyWindow(d, xw);
        XFlush(d);
        return nullptr;
    }
    if (title) SDL_SetWindowTitle(window, title);
    // Mapped before the first picture, which would be lost on an unmapped window; SDL waits for
    // the server to say it is mapped.
    SDL_ShowWindow(window);
    return window;
}

void Close(SDL_Window* window) {
    if (!window) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    bool x11 = SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
    Display* d = x11 ? info.info.x11.display : nullptr;
    Window xw = x11 ? info.info.x11.window : 0;
    SDL_DestroyWindow(window); // a foreign window: SDL leaves the X window alone
    if (d && xw) {
        XDestroyWindow(d, xw);
        XFlush(d);
    }
}

#else

bool Available() { return false; }

SDL_Window* Open(const char*, int, int, int, int) {
    SDL_SetError("this build has no X11 start window");
    return nullptr;
}

void Close(SDL_Window* window) {
    if (window) SDL_DestroyWindow(window);
}

#endif

} // namespace zv::X11StartWindow
