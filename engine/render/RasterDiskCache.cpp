#include "engine/render/RasterDiskCache.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace zv {
namespace fs = std::filesystem;
namespace {

constexpr char kMagic[4] = {'Z', 'V', 'R', '1'};
constexpr uint32_t kMaxSide = 16384;
constexpr const char* kExtension = ".raster";
constexpr const char* kTemporary = ".tmp";

long ProcessId() {
#if defined(__unix__) || defined(__APPLE__)
    return long(getpid());
#else
    return 0;
#endif
}

struct Header {
    char magic[4];
    uint32_t width, height;
};

uint64_t Fnv(const char* data, size_t n, uint64_t h = 1469598103934665603ull) {
    for (size_t i = 0; i < n; ++i) {
        h ^= uint8_t(data[i]);
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex(uint64_t v) {
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

bool ReadWhole(const std::string& path, std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::setvbuf(f, nullptr, _IONBF, 0);
    char chunk[16384];
    size_t n = 0;
    bytes.clear();
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// A surface's rows, tightly packed in the file (4 bytes a pixel): in one call when the surface
// has no padding between rows, as SDL's 32-bit surfaces have none.
bool ReadRows(FILE* f, SDL_Surface* s) {
    size_t row = size_t(s->w) * 4;
    if (size_t(s->pitch) == row) return std::fread(s->pixels, row, size_t(s->h), f) == size_t(s->h);
    for (int y = 0; y < s->h; ++y)
        if (std::fread(static_cast<char*>(s->pixels) + size_t(y) * size_t(s->pitch), 1, row, f) != row) return false;
    return true;
}

bool WriteRows(FILE* f, const SDL_Surface* s) {
    size_t row = size_t(s->w) * 4;
    if (size_t(s->pitch) == row) return std::fwrite(s->pixels, row, size_t(s->h), f) == size_t(s->h);
    for (int y = 0; y < s->h; ++y)
        if (std::fwrite(static_cast<const char*>(s->pixels) + size_t(y) * size_t(s->pitch), 1, row, f) != row)
            return false;
    return true;
}

} // namespace

RasterDiskCache::RasterDiskCache(std::string folder_, uint64_t budgetBytes)
    : folder(std::move(folder_)), budget(budgetBytes) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    usable = fs::is_directory(folder, ec);
    if (!usable) Log::Warning("raster cache: " + folder + " cannot be made; pictures are rasterised every run");
}

RasterDiskCache::~RasterDiskCache() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    if (writer.joinable()) writer.join();
    for (Write& w : writes) SDL_FreeSurface(w.pixels);
}

std::string RasterDiskCache::Prefix(const std::string& svgPath, int height) {
    return Hex(Fnv(svgPath.data(), svgPath.size())) + "-" + std::to_string(height) + "-";
}

bool RasterDiskCache::ContentHash(const std::string& svgPath, uint64_t& hash) {
    std::string bytes;
    if (!ReadWhole(svgPath, bytes)) return false;
    hash = Fnv(bytes.data(), bytes.size());
    return true;
}

SDL_Surface* RasterDiskCache::Find(const std::string& svgPath, int height) {
    uint64_t content = 0;
    if (!usable || height <= 0 || !ContentHash(svgPath, content)) return nullptr;
    fs::path file = fs::path(folder) / (Prefix(svgPath, height) + Hex(content) + kExtension);
    // One read for the header and one for all the rows (a raster is read at start, on the main
    // thread, so every call counts), and only a file of exactly the size its header gives is used:
    // one cut short or grown is a miss, rasterised again and stored whole.
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return nullptr;
    std::setvbuf(f, nullptr, _IONBF, 0);
    Header h{};
    SDL_Surface* s = nullptr;
    std::error_code sizeError;
    uint64_t bytes = fs::file_size(file, sizeError);
    if (!sizeError && std::fread(&h, sizeof h, 1, f) == 1 && std::equal(kMagic, kMagic + 4, h.magic) &&
        h.width > 0 && h.width <= kMaxSide && h.height == uint32_t(height) &&
        bytes == sizeof h + uint64_t(h.width) * h.height * 4)
        s = SDL_CreateRGBSurfaceWithFormat(0, int(h.width), int(h.height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (s && !ReadRows(f, s)) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    std::fclose(f);
    std::error_code ec;
    if (s) fs::last_write_time(file, fs::file_time_type::clock::now(), ec); // recently used
    return s;
}

void RasterDiskCache::Store(const std::string& svgPath, int height, const SDL_Surface* raster) {
    uint64_t content = 0;
    if (!usable || height <= 0 || !raster || raster->h != height || !ContentHash(svgPath, content)) return;
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(raster), SDL_PIXELFORMAT_ARGB8888, 0);
    if (!copy) return;
    std::string prefix = Prefix(svgPath, height);
    {
        std::lock_guard lock(mutex);
        writes.push_back({prefix + Hex(content) + kExtension, prefix, copy});
        if (!writer.joinable()) writer = std::thread([this] { Work(); });
    }
    changed.notify_one();
}

void RasterDiskCache::Flush() {
    std::unique_lock lock(mutex);
    drained.wait(lock, [this] { return writes.empty() && !writing; });
}

void RasterDiskCache::Work() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || !writes.empty(); });
        if (writes.empty()) return; // stopping, with everything written
        Write w = writes.front();
        writes.pop_front();
        writing = true;
        lock.unlock();
        WriteOne(w);
        SDL_FreeSurface(w.pixels);
        KeepUnderBudget();
        lock.lock();
        writing = false;
        drained.notify_all();
    }
}

void RasterDiskCache::WriteOne(const Write& w) {
    // The temporary file is named for this process too: another copy of the game on the same
    // data folder may be writing the same raster at the same time.
    fs::path final = fs::path(folder) / w.name, temp = final;
    temp += "." + std::to_string(ProcessId()) + kTemporary;
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return;
    Header h{{kMagic[0], kMagic[1], kMagic[2], kMagic[3]}, uint32_t(w.pixels->w), uint32_t(w.pixels->h)};
    bool ok = std::fwrite(&h, sizeof h, 1, f) == 1 && WriteRows(f, w.pixels);
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (!ok) {
        fs::remove(temp, ec);
        return;
    }
    fs::rename(temp, final, ec);
    if (ec) {
        fs::remove(temp, ec);
        return;
    }
    // Rasters of an older version of the picture at this height are stale now.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (name != w.name && name.rfind(w.prefix, 0) == 0) fs::remove(entry.path(), ec);
    }
}

void RasterDiskCache::KeepUnderBudget() {
    struct File {
        fs::path path;
        fs::file_time_type used;
        uint64_t bytes;
    };
    std::vector<File> files;
    uint64_t total = 0;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() == kTemporary) {
            // Left by a run killed in the middle of a write (one being written now is minutes younger).
            if (now - entry.last_write_time(ec) > std::chrono::minutes(10)) fs::remove(entry.path(), ec);
            continue;
        }
        if (entry.path().extension() != kExtension) continue;
        uint64_t bytes = entry.file_size(ec);
        if (ec) continue;
        files.push_back({entry.path(), entry.last_write_time(ec), bytes});
        total += bytes;
    }
    if (total <= budget) return;
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.used < b.used; });
    for (const File& f : files) {
        if (total <= budget) break;
        if (fs::remove(f.path, ec)) total -= f.bytes;
    }
}

} // namespace zv
