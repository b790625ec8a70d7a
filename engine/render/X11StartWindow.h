#pragma once
// The window of a quick start on an X11 desktop: an X window of our own that SDL takes over as a
// foreign window. SDL can draw into it first with its software renderer and later with OpenGL
// without making the window again. SDL's own windows cannot do that: a window made without
// OpenGL is destroyed and made again when an OpenGL renderer comes (the window vanishes, and on a
// desktop it may even move), and a window made with OpenGL loads the whole GL driver before the
// first picture, which with a software driver is most of the start.
//
// The window has what SDL gives its own windows: the same input and window events (SDL made the
// X window on its own connection, so the window manager's close and ping messages reach it),
// WM_CLASS, the process id, a title, and a position and size the window manager is asked to keep.
struct SDL_Window;

namespace zv::X11StartWindow {

// True when SDL's video runs on X11 and this build can make such a window.
bool Available();
// A shown window of w x h pixels at (x, y), without OpenGL; null (and SDL_GetError set) when it
// cannot be made. The first OpenGL renderer on it loads the GL library then.
SDL_Window* Open(const char* title, int x, int y, int w, int h);
// SDL lets go of the window, then the X window goes.
void Close(SDL_Window* window);

} // namespace zv::X11StartWindow
