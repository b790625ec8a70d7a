#pragma once
// Sprites from SVG or PNG files, cached by file and size. SVGs are rasterised at the size they
// will be drawn, so they stay sharp; PNGs keep their pixels and are scaled when drawn. A file
// that cannot be read gives a magenta placeholder (logged once), never a crash.
//
// The cache does not keep pictures nobody draws: a texture that only the cache holds and that
// was not asked for in the last kIdleFrames frames goes (so a level's sprites go soon after the
// level is unloaded), and past the byte budget the least recently used of those go first. A
// texture still held by a sprite stays alive with its holder whatever the cache drops.
//
// In the window, large SVGs are rasterised on a worker thread so a frame never waits for one:
// until the picture is ready, Load gives the same picture at another size when the cache has one,
// or an empty stand-in of the right size, and says it is not ready; the frame after the worker
// is done draws the picture itself. Headless runs rasterise every picture when it is first asked
// for, so they repeat exactly and captures never miss a picture.
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct SDL_Surface;

namespace zv {

class RasterDiskCache;

// How big a loaded picture should be drawn: a height in screen pixels, or a scale of the
// file's own size. A height wins when both are given.
struct TextureSize {
    float height = 0;
    float scale = 1;
    static TextureSize Height(float h) { return {h, 1}; }
    static TextureSize Scale(float s) { return {0, s}; }
};

class TextureCache {
public:
    // Makes a texture of the surface, which the caller still frees and does not change after.
    using Factory = std::function<TexturePtr(SDL_Surface*, Vec2 size, TextureKind kind, const std::string& source)>;

    TextureCache(Factory factory, int maxTextureSize);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    static constexpr int kIdleFrames = 120;
    static constexpr size_t kDefaultBudget = size_t(64) << 20;
    // What a device gives its cache: one screen of pixels, never under kMinBudget. It counts
    // every picture the cache has, drawn or not; past it the ones nobody holds go at once, oldest
    // first, while what is drawn stays with its sprites. A level's pictures are about a screen,
    // so the screen left behind keeps few of its own.
    static constexpr size_t kMinBudget = size_t(4) << 20;
    static size_t BudgetFor(int screenWidth, int screenHeight) {
        return std::max(kMinBudget, size_t(std::max(0, screenWidth)) * size_t(std::max(0, screenHeight)) * 4);
    }
    // A sweep that drops at least this much (a level's pictures, a screen's background) hands
    // the freed pages back to the system.
    static constexpr size_t kReturnAfter = size_t(4) << 20;
    // SVG rasters of at least this many pixels go to the worker when background rasterising is on.
    static constexpr int kBackgroundPixels = 512 * 512;

    // `ready` (when given) says whether the texture is the picture asked for, or a stand-in while
    // the worker rasterises it; ask again in a later frame.
    TexturePtr Load(const std::string& path, TextureSize size, bool* ready = nullptr);
    // Large SVGs on a worker thread (the window); off, every picture is made when asked for.
    void SetBackgroundRaster(bool on) { background = on; }
    bool BackgroundRaster() const { return background; }
    // Called on the worker thread each time a picture is ready, so a waiting loop can wake up.
    void SetOnReady(std::function<void()> onReady);
    // Pictures asked for and not yet ready.
    size_t Pending() const { return pending.size(); }
    // Waits until the worker has made every picture asked for, then takes them in (shutdown, tests).
    void FinishPending();
    // Takes in the pictures the worker has finished; true when there were any. Load and NextFrame
    // call it too.
    bool TakeFinished();
    // The picture's shape in white with its alpha, for tinted outlines; null for textures that
    // did not come from a file.
    TexturePtr Silhouette(const TexturePtr& texture);
    void Clear(); // everything
    // Drops the textures only the cache still holds (the low-memory warning); what is drawn stays.
    size_t DropUnused();
    size_t Size() const { return textures.size(); }
    // Pixels held by the cache's entries (4 bytes a pixel).
    size_t Bytes() const { return bytes; }
    void SetBudget(size_t maxBytes) { budget = maxBytes; }
    // The renderer's largest texture side (it changes when the window leaves its software start).
    void SetMaxTextureSize(int pixels) { maxTextureSize = pixels; }
    // Once a drawn frame: counts frames and drops what has not been used for a while.
    void NextFrame();
    // Drops every entry only the cache holds and not asked for in this or the last frame.
    void ReleaseUnused() { Evict(0, 1); }

    // SVG rasters read from and kept in this disk cache (the window; null: none, as headless).
    static void SetDiskCache(std::shared_ptr<RasterDiskCache> cache);
    static std::shared_ptr<RasterDiskCache> DiskCache();
    // Reads a file into a surface of the raster size; null and a reason on failure.
    static SDL_Surface* LoadSurface(const std::string& path, TextureSize size, int maxTextureSize, Vec2& drawnSize,
                                    std::string& error);
    static bool IsSvg(const std::string& path);
    // An SVG's own size in pixels (width and height, or the view box, rounded up as the
    // rasteriser rounds), read from the file's header without rasterising it; false when the
    // header does not say it in pixels.
    static bool SvgNaturalSize(const std::string& path, Vec2& size);
    // A picture file's own size in pixels (an SVG's from its header, a PNG's from the file),
    // remembered per file; false when it cannot be read.
    static bool NaturalSize(const std::string& path, Vec2& size);
    // The height an SVG of its own size `natural` is rasterised at when it is drawn drawnHeight
    // pixels tall on a screen of screenPixels: the first quarter-octave step of its own size at or
    // above the drawn height (so a zooming camera makes a few rasters, each at most 19 % larger
    // than drawn), and never more pixels than the screen has (a close-up that fills the screen
    // with a quarter of a background rasterises it at screen size, not at four screens).
    static float SvgRasterHeight(Vec2 natural, float drawnHeight, Vec2 screenPixels);

private:
    struct Entry {
        TexturePtr texture;
        uint64_t lastUse = 0; // frame
        size_t bytes = 0;
    };
    Factory factory;
    std::atomic<int> maxTextureSize; // read by the worker too
    std::unordered_map<std::string, Entry> textures;
    std::unordered_map<std::string, Entry> silhouettes;
    uint64_t frame = 0;
    size_t bytes = 0;
    size_t budget = kDefaultBudget;

    // Background rasterising: jobs go to one worker; what it made waits in `finished` until the
    // main thread turns it into textures (the renderer is the main thread's).
    struct Job {
        std::string key, path;
        TextureSize size;
    };
    struct Done {
        std::string key, path;
        TextureSize size;
        SDL_Surface* surface = nullptr;
        Vec2 drawn;
        std::string error;
    };
    bool background = false;
    std::unordered_map<std::string, TexturePtr> pending; // key -> its empty stand-in
    std::mutex queueMutex;
    std::condition_variable queueChanged, allDone;
    std::deque<Job> jobs;
    std::vector<Done> finished;
    int inFlight = 0;
    bool stopping = false;
    std::function<void()> onReady;
    std::thread worker;
    void Work();
    TexturePtr Made(const std::string& key, const std::string& path, TextureSize size, SDL_Surface* s, Vec2 drawn,
                    std::string error);
    TexturePtr StandIn(const std::string& key, const std::string& path, TextureSize size);

    TexturePtr Keep(std::unordered_map<std::string, Entry>& map, const std::string& key, TexturePtr t);
    // Drops unheld entries older than minAge frames while the cache holds more than keepBytes;
    // the bytes dropped.
    size_t Evict(size_t keepBytes, uint64_t minAge);
};

} // namespace zv
