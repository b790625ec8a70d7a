#pragma once
// Rasterised SVGs kept on disk between runs, so a start shows the boot screen without rasterising
// its pictures again (bench/raster_cache.cpp: reading one back takes about a hundredth of the time
// of rasterising it). One file per picture
// and raster height, named by the picture's path, the height and a hash of the file's content: a
// changed SVG misses and its old rasters go when the new one is stored. The pixels are stored as
// they are (a small header, then ARGB rows): reading one back is a file read, cheaper than
// decoding a PNG. Stores are written on a thread of the cache's own, to a temporary file renamed
// into place, so a frame never waits for a write and a run killed mid-write leaves no half
// picture (its temporary file is removed by a later run). The folder is kept under a byte budget, the least recently used rasters going first.
//
// Only the window uses it: headless runs rasterise every picture, so they never depend on what an
// earlier run left behind.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

struct SDL_Surface;

namespace zv {

class RasterDiskCache {
public:
    static constexpr uint64_t kDefaultBudget = uint64_t(48) << 20;

    // The folder is made when missing; a cache whose folder cannot be made finds and keeps nothing.
    explicit RasterDiskCache(std::string folder, uint64_t budgetBytes = kDefaultBudget);
    ~RasterDiskCache(); // writes what was stored before it goes
    RasterDiskCache(const RasterDiskCache&) = delete;
    RasterDiskCache& operator=(const RasterDiskCache&) = delete;

    // The raster of svgPath at this height when one made from the file's current content is on
    // disk; null otherwise (also for a file that is damaged or not the size it says).
    SDL_Surface* Find(const std::string& svgPath, int height);
    // Keeps a copy of the raster for later runs (written on the cache's thread).
    void Store(const std::string& svgPath, int height, const SDL_Surface* raster);
    // Waits until every stored raster is on disk (tests, shutdown).
    void Flush();
    const std::string& Folder() const { return folder; }

private:
    struct Write {
        std::string name, prefix;
        SDL_Surface* pixels = nullptr;
    };
    std::string folder;
    uint64_t budget;
    bool usable = false;
    std::mutex mutex;
    std::condition_variable changed, drained;
    std::deque<Write> writes;
    bool writing = false, stopping = false;
    std::thread writer;

    // "<path hash>-<height>-": every raster of that picture at that height starts so.
    static std::string Prefix(const std::string& svgPath, int height);
    static bool ContentHash(const std::string& svgPath, uint64_t& hash);
    void Work();
    void WriteOne(const Write& w);
    void KeepUnderBudget();
};

} // namespace zv
