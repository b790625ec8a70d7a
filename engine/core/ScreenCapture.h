#pragma once
// Game code asks for a picture of the screen; the renderer takes it at its next frame.
#include <functional>
#include <string>

namespace zv {

class ScreenCapture {
public:
    using Handler = std::function<void(const std::string& path)>;
    static void SetHandler(Handler h) { HandlerRef() = std::move(h); }
    // Returns false (nothing to take the picture) when no renderer is installed.
    static bool Request(const std::string& path) {
        if (!HandlerRef()) return false;
        HandlerRef()(path);
        return true;
    }

private:
    static Handler& HandlerRef() {
        static Handler h;
        return h;
    }
};

} // namespace zv
