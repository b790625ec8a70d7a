/*
 * Turns picture files into textures through the factory and keeps them by path and requested size
 * until they sit idle or the byte budget is passed. Load answers from the map first, hands large
 * SVGs to a worker thread and makes the rest at once. A raster from the worker waits in finished
 * until TakeFinished passes it to Made, which calls the factory and stores the texture. queueMutex
 * guards what the worker shares: the jobs, the results and their counters. The texture maps,
 * pending, frame and bytes have no lock, so the methods that use them must stay on one thread.
 */
#include "engine/render/TextureCache.h"

#include "engine/render/RasterDiskCache.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessMemory.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zv {
namespace {

// A height wins over a scale. Heights 96.04 and 96 both print as "|h96.0" and so share one entry;
// the letter keeps a height apart from a scale with the same digits.
std::string SizeKey(TextureSize s) {
    char buf[48];
    if (s.height > 0) std::snprintf(buf, sizeof buf, "|h%.1f", s.height);
    else std::snprintf(buf, sizeof buf, "|s%.4f", s.scale);
    return buf;
}

// The rasteriser's and the PNG reader's pixels in the one format the cache hands out. A 32-bit
// picture is converted a band of rows at a time, each band's pages of the source given back once
// converted, so a screen-sized background is not held twice while it is made.
SDL_Surface* ToArgb(SDL_Surface* s) {
    // Takes over its input: the surface is either handed back as it is or freed here. Null passes
    // through, so a loader's result can go straight in.
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    // The band loop reads the pixels directly, so other depths and surfaces that need locking are
    // converted whole.
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        return c;
    }
    SDL_Surface* c = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
    constexpr int kBand = 64;
    // If the new surface could not be made the loop is skipped, the source is still freed and null
    // goes back.
    for (int y = 0; c && y < s->h; y += kBand) {
        // The last band may be short: 150 rows go as 64, 64 and 22.
        int rows = std::min(kBand, s->h - y);
        Uint8* from = static_cast<Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch);
        Uint8* to = static_cast<Uint8*>(c->pixels) + size_t(y) * size_t(c->pitch);
        if (SDL_ConvertPixels(s->w, rows, s->format->format, from, s->pitch, SDL_PIXELFORMAT_ARGB8888, to, c->pitch) != 0) {
            SDL_FreeSurface(c);
            c = nullptr;
            break;
        }
        ProcessMemory::Discard(from, size_t(rows) * size_t(s->pitch));
    }
    SDL_FreeSurface(s);
    return c;
}

SDL_Surface* LoadSvg(const std::string& path, int height, std::string& error) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    // A width of 0 lets SDL_image derive it from the height and keep the proportions.
    SDL_Surface* s = height > 0 ? IMG_LoadSizedSVG_RW(rw, 0, height) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (!s) error = IMG_GetError();
    return s;
}

// A length attribute in user units ("96", "96px", "96.5"); false for other units or none.
bool ReadLength(const std::string& tag, const char* name, float& out) {
    // The white space in front keeps "width=" from matching inside "stroke-width=".
    std::string key = std::string(" ") + name + "=";
    size_t at = tag.find(key);
    if (at == std::string::npos) {
        key = std::string("\n") + name + "=";
        at = tag.find(key);
    }
    if (at == std::string::npos) key = std::string("\t") + name + "=", at = tag.find(key);
    if (at == std::string::npos || at + key.size() >= tag.size()) return false;
    char quote = tag[at + key.size()];
    if (quote != '"' && quote != '\'') return false;
    size_t start = at + key.size() + 1, end = tag.find(quote, start);
    if (end == std::string::npos) return false;
    std::string v = tag.substr(start, end - start);
    char* rest = nullptr;
    float f = std::strtof(v.c_str(), &rest);
    std::string unit = rest ? std::string(rest) : "";
    while (!unit.empty() && std::isspace((unsigned char)unit.back())) unit.pop_back();
    // What strtof leaves over is the unit: "96px" leaves "px" and passes, "100%" leaves "%" and
    // fails. Text without a number leaves rest at the start.
    if (rest == v.c_str() || !(unit.empty() || unit == "px") || !(f > 0) || !std::isfinite(f)) return false;
    out = f;
    return true;
}

} // namespace

// Reads only the first 4096 bytes, so a root tag that does not end within them gives false, and
// size is then left untouched.
bool TextureCache::SvgNaturalSize(const std::string& path, Vec2& size) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[4096];
    size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    std::string head(buf, n);
    // The root element's opening tag, past the XML declaration and comments.
    size_t at = 0;
    for (;;) {
        at = head.find("<svg", at);
        if (at == std::string::npos) return false;
        // If the nearest comment opened before this tag closes after it, the tag is commented out
        // and the search goes on from the comment's end.
        size_t comment = head.rfind("<!--", at);
        if (comment != std::string::npos && head.find("-->", comment) > at) {
            at = head.find("-->", at);
            if (at == std::string::npos) return false;
            continue;
        }
        break;
    }
    size_t end = head.find('>', at);
    if (end == std::string::npos) return false;
    std::string tag = head.substr(at, end - at);
    float w = 0, h = 0;
    bool haveW = ReadLength(tag, "width", w), haveH = ReadLength(tag, "height", h);
    if (!haveW || !haveH) {
        // No size in pixels: the view box's, as the rasteriser does.
        size_t vb = tag.find("viewBox=");
        // A width or height that is there but unreadable, such as "100%", must not be replaced by
        // the view box's number, so the size counts as unknown.
        if (vb == std::string::npos || (tag.find("width=") != std::string::npos && !haveW) ||
            (tag.find("height=") != std::string::npos && !haveH))
            return false;
        float x = 0, y = 0, vw = 0, vh = 0;
        // The 9 skips viewBox= and its quote. Skipped separators are not counted by sscanf, so "0
        // 0 48 24" gives exactly 4.
        if (std::sscanf(tag.c_str() + vb + 9, "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &x, &y, &vw, &vh) != 4) return false;
        if (!(vw > 0) || !(vh > 0)) return false;
        if (!haveW) w = vw;
        if (!haveH) h = vh;
    }
    size = {std::ceil(w), std::ceil(h)};
    return true;
}

namespace {
// One disk cache for the whole process; the lock is needed because LoadSurface asks for it from
// the worker as well.
std::mutex diskCacheMutex;
std::shared_ptr<RasterDiskCache> diskCache;
} // namespace

void TextureCache::SetDiskCache(std::shared_ptr<RasterDiskCache> cache) {
    // Declared outside the locked block, so the old cache's destructor runs after the mutex is
    // released and does not hold up DiskCache callers.
    std::shared_ptr<RasterDiskCache> old;
    {
        std::lock_guard lock(diskCacheMutex);
        old = std::move(diskCache);
        diskCache = std::move(cache);
    }
    // the old one, if nothing else holds it, writes what it was given and goes here
}

std::shared_ptr<RasterDiskCache> TextureCache::DiskCache() {
    std::lock_guard lock(diskCacheMutex);
    return diskCache;
}

TextureCache::TextureCache(Factory factory_, int maxTextureSize_)
    : factory(std::move(factory_)), maxTextureSize(maxTextureSize_ > 0 ? maxTextureSize_ : 4096) {}

TextureCache::~TextureCache() {
    {
        std::lock_guard lock(queueMutex);
        stopping = true;
        jobs.clear();
    }
    queueChanged.notify_all();
    // A raster already under way is finished first and still lands in finished, so the surfaces
    // can only be freed after the join.
    if (worker.joinable()) worker.join();
    for (Done& d : finished)
        if (d.surface) SDL_FreeSurface(d.surface);
}

// Remembers each answer by path for the life of the process, failures too. The lock is not held
// while measuring, so two threads may measure the same file at once; both then store their result.
bool TextureCache::NaturalSize(const std::string& path, Vec2& size) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::pair<bool, Vec2>> known;
    {
        std::lock_guard lock(mutex);
        if (auto it = known.find(path); it != known.end()) {
            size = it->second.second;
            return it->second.first;
        }
    }
    Vec2 found;
    bool ok = IsSvg(path) && SvgNaturalSize(path, found);
    // Other formats, and SVGs whose header gives no usable size, are loaded once at scale 1 just
    // to be measured.
    if (!ok) {
        std::string error;
        if (SDL_Surface* s = LoadSurface(path, TextureSize::Scale(1), 8192, found, error)) {
            ok = true;
            SDL_FreeSurface(s);
        }
    }
    std::lock_guard lock(mutex);
    known[path] = {ok, found};
    size = found;
    return ok;
}

// Rounds the height up to quarter-octave steps of the natural one, so small changes in drawn size
// reuse one raster. Natural 100 drawn at 150: 4 * log2(1.5) is 2.34, less 0.05 and rounded up is
// step 3, and 100 * 2^0.75 gives 168. Returns 0 when the natural size is unusable.
float TextureCache::SvgRasterHeight(Vec2 natural, float drawnHeight, Vec2 screenPixels) {
    if (!(natural.x > 0) || !(natural.y > 0) || !std::isfinite(natural.x) || !std::isfinite(natural.y)) return 0;
    float h = natural.y;
    if (drawnHeight > 0 && std::isfinite(drawnHeight)) {
        // The allowance (under 1 %) keeps a picture drawn at a step's size, give or take rounding, at it.
        float steps = std::ceil(4 * std::log2(drawnHeight / natural.y) - 0.05f);
        // The clamp keeps the raster between a sixteenth and eight times the natural height.
        h = natural.y * std::exp2(std::clamp(steps, -16.0f, 12.0f) / 4);
    }
    // Caps the raster's area at the screen's. For a 200 x 100 picture on 1920 x 1080 the height
    // stops at sqrt(2073600 * 100 / 200), about 1018, with a width near 2036.
    if (screenPixels.x > 0 && screenPixels.y > 0 && std::isfinite(screenPixels.x * screenPixels.y))
        h = std::min(h, std::sqrt(screenPixels.x * screenPixels.y * natural.y / natural.x));
    return std::max(1.0f, std::round(h));
}

// The callback runs on the worker thread. The worker takes a copy before calling, so a replaced
// callback may still run once afterwards.
void TextureCache::SetOnReady(std::function<void()> f) {
    std::lock_guard lock(queueMutex);
    onReady = std::move(f);
}

void TextureCache::Work() {
    std::unique_lock lock(queueMutex);
    for (;;) {
        queueChanged.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (stopping) return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        // Raised before the lock is let go, so FinishPending cannot see an empty queue while this
        // job is still being made.
        ++inFlight;
        lock.unlock();
        Done d;
        d.key = std::move(job.key);
        d.path = std::move(job.path);
        d.size = job.size;
        d.surface = LoadSurface(d.path, d.size, maxTextureSize, d.drawn, d.error);
        lock.lock();
        finished.push_back(std::move(d));
        // Copied under the lock and called without it, so the callback may itself use methods that
        // take queueMutex.
        std::function<void()> wake = onReady;
        lock.unlock();
        if (wake) wake();
        lock.lock();
        // Done only once the waker has run, so whoever waits for the worker has been woken too.
        --inFlight;
        allDone.notify_all();
    }
}

// Must run on the thread that owns the maps, since Made calls the factory. The results are swapped
// out under the lock, so the worker need not wait while textures are made.
bool TextureCache::TakeFinished() {
    std::vector<Done> done;
    {
        std::lock_guard lock(queueMutex);
        if (finished.empty()) return false;
        done.swap(finished);
    }
    for (Done& d : done) {
        // Erased for failed loads too: Made then stores a placeholder under the key, which keeps
        // Load from queueing the file again.
        pending.erase(d.key);
        if (textures.count(d.key)) { // made on the main thread meanwhile (background turned off)
            if (d.surface) SDL_FreeSurface(d.surface);
            continue;
        }
        Made(d.key, d.path, d.size, d.surface, d.drawn, std::move(d.error));
    }
    return true;
}

// Must not be called from the ready callback: inFlight drops only after that callback returns, so
// the wait would never end.
void TextureCache::FinishPending() {
    {
        std::unique_lock lock(queueMutex);
        allDone.wait(lock, [this] { return jobs.empty() && inFlight == 0; });
    }
    TakeFinished();
}

TexturePtr TextureCache::StandIn(const std::string& key, const std::string& path, TextureSize size) {
    // The same picture at another size reads better than nothing; the closest in height wins.
    const Entry* best = nullptr;
    // Load has already turned a scale into a height, so this is a real pixel height.
    float want = size.height;
    for (auto& [k, e] : textures)
        if (e.texture && e.texture->Kind() == TextureKind::Image && e.texture->Source() == path &&
            (!best || std::fabs(e.texture->Height() - want) < std::fabs(best->texture->Height() - want)))
            best = &e;
    if (best) return best->texture;
    // With no other size at hand, the empty picture made when the job was queued serves; the
    // result is null if that one could not be made.
    auto it = pending.find(key);
    if (it == pending.end() || !it->second) return nullptr;
    return it->second;
}

bool TextureCache::IsSvg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = char(std::tolower((unsigned char)c));
    return ext == ".svg";
}

// The caller owns the surface returned; on null, error says why. It touches no member of a cache
// object, which is what lets the worker call it without a lock.
SDL_Surface* TextureCache::LoadSurface(const std::string& path, TextureSize size, int maxTextureSize,
                                       Vec2& drawnSize, std::string& error) {
    if (!(size.scale > 0) && !(size.height > 0)) {
        error = "the size asked for is not positive";
        return nullptr;
    }
    SDL_Surface* s = nullptr;
    if (IsSvg(path)) {
        int target = size.height > 0 ? int(std::lround(size.height)) : 0;
        Vec2 natural;
        // The header's size saves a raster made only for measuring: 48 high at scale 1.5 gives a
        // target of 72. A target left at 0 means the file's own size.
        if (target == 0 && std::fabs(size.scale - 1) > 1e-4f && SvgNaturalSize(path, natural)) {
            target = std::max(1, int(std::lround(natural.y * size.scale)));
        } else if (target == 0) {
            // A scale needs the file's own size first; without one in its header, the file is
            // rasterised once to learn it.
            s = LoadSvg(path, 0, error);
            if (s && std::fabs(size.scale - 1) > 1e-4f) {
                target = std::max(1, int(std::lround(s->h * size.scale)));
                SDL_FreeSurface(s);
                s = nullptr;
            }
        }
        if (target > maxTextureSize) {
            Log::Warning("texture " + path + ": " + std::to_string(target) + " px is more than the device takes; using " +
                         std::to_string(maxTextureSize));
            target = maxTextureSize;
        }
        if (!s) {
            // A raster an earlier run made of the same file at this height, when the window keeps them.
            std::shared_ptr<RasterDiskCache> disk = DiskCache();
            if (disk && target > 0) s = disk->Find(path, target);
            if (!s) {
                s = LoadSvg(path, target, error);
                // Stored before ToArgb, which frees its input when it has to convert. A target of
                // 0 names no height to file the raster under, so it is not kept.
                if (s && disk && target > 0) disk->Store(path, target, s);
            }
        }
        s = ToArgb(s);
        if (s) drawnSize = {float(s->w), float(s->h)};
        return s;
    }
    s = ToArgb(IMG_Load(path.c_str()));
    if (!s) {
        error = IMG_GetError();
        return nullptr;
    }
    // Other formats keep their pixels and only the drawn size changes: a 200 x 100 file asked for
    // at height 50 gets k = 0.5 and is drawn 100 x 50.
    float k = size.height > 0 ? size.height / float(s->h) : size.scale;
    drawnSize = {s->w * k, s->h * k};
    return s;
}

TexturePtr TextureCache::Load(const std::string& path, TextureSize size, bool* ready) {
    if (ready) *ready = true;
    // Collected first, so a raster that has just arrived is found by the lookup below.
    if (background) TakeFinished();
    std::string key = path + SizeKey(size);
    auto it = textures.find(key);
    if (it != textures.end()) {
        it->second.lastUse = frame;
        return it->second.texture;
    }
    Vec2 natural;
    if (background && IsSvg(path) && (size.scale > 0 || size.height > 0) && NaturalSize(path, natural)) {
        // Works out the raster's size in advance: natural 48 x 24 at scale 2 gives h = 48 and w =
        // 96.
        float h = size.height > 0 ? std::round(size.height) : std::max(1.0f, std::round(natural.y * size.scale));
        h = std::min(h, float(maxTextureSize));
        float w = std::max(1.0f, std::round(natural.x * h / natural.y));
        if (!pending.count(key) && double(w) * double(h) >= kBackgroundPixels) {
            // An empty picture of the size it will have, so layout reads the same until it comes.
            TexturePtr empty;
            if (SDL_Surface* p = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888)) {
                SDL_FillRect(p, nullptr, 0);
                empty = factory(p, {w, h}, TextureKind::Pending, path);
                SDL_FreeSurface(p);
            }
            // Set even when empty is null: the key's presence alone stops the same picture from
            // being queued twice.
            pending[key] = empty;
            {
                std::lock_guard lock(queueMutex);
                // The job carries the settled height but the original key, so the result is filed
                // under what callers ask for.
                jobs.push_back({key, path, TextureSize::Height(h)});
                // Started with the first job. Work checks the queue before it sleeps, so a thread
                // that starts after the notify below still finds the job.
                if (!worker.joinable()) worker = std::thread([this] { Work(); });
            }
            queueChanged.notify_one();
        }
        // Also reached by later calls for a key already queued, so ready stays false until the
        // result is taken.
        if (pending.count(key)) {
            if (ready) *ready = false;
            return StandIn(key, path, TextureSize::Height(h));
        }
    }
    Vec2 drawn;
    std::string error;
    SDL_Surface* s = LoadSurface(path, size, maxTextureSize, drawn, error);
    return Made(key, path, size, s, drawn, std::move(error));
}

// Takes over s and frees it whether or not the factory accepts it. A null s means loading failed
// and error holds the reason.
TexturePtr TextureCache::Made(const std::string& key, const std::string& path, TextureSize size, SDL_Surface* s,
                              Vec2 drawn, std::string error) {
    TexturePtr tex;
    if (s) {
        tex = factory(s, drawn, TextureKind::Image, path);
        SDL_FreeSurface(s);
        if (!tex) error = "the device refused the picture";
    }
    if (!tex) {
        Log::Error("texture " + path + ": " + error + "; drawing a magenta placeholder");
        // The square follows the height asked for, within 1 to 512; a request by scale gets 64.
        int side = size.height > 0 ? std::clamp(int(std::lround(size.height)), 1, 512) : 64;
        SDL_Surface* p = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
        if (p) {
            SDL_FillRect(p, nullptr, SDL_MapRGBA(p->format, 255, 0, 255, 255));
            // If this fails as well, a null entry is kept and Load answers null for the key while
            // it stays cached.
            tex = factory(p, {float(side), float(side)}, TextureKind::Placeholder, path);
            SDL_FreeSurface(p);
        }
    }
    return Keep(textures, key, tex); // the placeholder too, so a missing file is looked for once
}

// Makes a white copy that keeps the alpha. The picture is loaded again from its source, so
// textures without one are turned away; the key uses the raster's size, so textures with the same
// source and pixel size share a copy.
TexturePtr TextureCache::Silhouette(const TexturePtr& texture) {
    if (!texture || texture->Source().empty() || texture->Kind() == TextureKind::Target ||
        texture->Kind() == TextureKind::Text || texture->IsPending())
        return nullptr;
    std::string key = texture->Source() + "|" + std::to_string(texture->PixelWidth()) + "x" +
                      std::to_string(texture->PixelHeight());
    auto it = silhouettes.find(key);
    if (it != silhouettes.end()) {
        it->second.lastUse = frame;
        return it->second.texture;
    }
    SDL_Surface* s = nullptr;
    if (texture->IsPlaceholder()) {
        s = SDL_CreateRGBSurfaceWithFormat(0, texture->PixelWidth(), texture->PixelHeight(), 32,
                                           SDL_PIXELFORMAT_ARGB8888);
        if (s) SDL_FillRect(s, nullptr, 0xFFFFFFFF);
    } else {
        Vec2 drawn;
        std::string error;
        TextureSize raster = IsSvg(texture->Source()) ? TextureSize::Height(float(texture->PixelHeight())) : TextureSize{};
        s = LoadSurface(texture->Source(), raster, maxTextureSize, drawn, error);
        if (!s) Log::Warning("outline of " + texture->Source() + ": " + error);
    }
    TexturePtr sil;
    if (s) {
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            // Sets red, green and blue to full and leaves the top byte, alpha, alone: 0x80402010
            // becomes 0x80FFFFFF.
            for (int x = 0; x < s->w; ++x) row[x] |= 0x00FFFFFF;
        }
        SDL_UnlockSurface(s);
        // Takes the original's drawn size, so the two line up. With an empty source, the copy is
        // itself refused by Silhouette.
        sil = factory(s, texture->Size(), TextureKind::Image, "");
        SDL_FreeSurface(s);
    }
    return Keep(silhouettes, key, sil);
}

// The key must not be in the map yet: bytes is only added to here, so an overwritten entry's share
// would stay counted. The callers look it up first.
TexturePtr TextureCache::Keep(std::unordered_map<std::string, Entry>& map, const std::string& key, TexturePtr t) {
    Entry e{t, frame, t ? size_t(t->PixelWidth()) * size_t(t->PixelHeight()) * 4 : 0};
    bytes += e.bytes;
    map[key] = std::move(e);
    // An age of 1 spares whatever was used this frame. Textures held elsewhere stay too, so bytes
    // can remain above the budget.
    if (bytes > budget) Evict(budget, 1);
    return t;
}

// Drops entries that only the cache still holds, least recently used first, and returns the bytes
// taken off the count.
size_t TextureCache::Evict(size_t keepBytes, uint64_t minAge) {
    if (keepBytes > 0 && bytes <= keepBytes) return 0; // 0: every unheld entry old enough goes
    const size_t before = bytes;
    struct Candidate {
        uint64_t lastUse;
        std::unordered_map<std::string, Entry>* map;
        std::string key;
    };
    // Gathered with copied keys before anything is erased, since erasing inside the loop over a
    // map would invalidate its iterator.
    std::vector<Candidate> unheld;
    for (auto* map : {&textures, &silhouettes})
        for (auto& [key, e] : *map)
            if (e.texture.use_count() <= 1 && frame - e.lastUse >= minAge) unheld.push_back({e.lastUse, map, key});
    std::sort(unheld.begin(), unheld.end(),
              [](const Candidate& a, const Candidate& b) { return a.lastUse < b.lastUse; });
    for (const Candidate& c : unheld) {
        // With 100 bytes counted, 60 to keep and unheld entries of 30, 20 and 10 from oldest to
        // newest, the first two go and the loop stops at 50.
        if (keepBytes > 0 && bytes <= keepBytes) break;
        auto it = c.map->find(c.key);
        bytes -= it->second.bytes;
        c.map->erase(it);
    }
    return before - bytes;
}

void TextureCache::NextFrame() {
    // Load collects results only while background is on, so this call also brings in jobs left
    // over after it was turned off.
    TakeFinished();
    ++frame;
    // A sweep every half second is plenty; a frame between sweeps costs nothing.
    if (frame % 30 == 0 && Evict(0, kIdleFrames) >= kReturnAfter) ProcessMemory::ReturnFreed();
}

// An age of 0 lets even entries used this frame go if nothing else holds them. Returns a number of
// entries, not bytes.
size_t TextureCache::DropUnused() {
    size_t before = textures.size() + silhouettes.size();
    if (Evict(0, 0) > 0) ProcessMemory::ReturnFreed();
    return before - textures.size() - silhouettes.size();
}

// Textures held elsewhere live on through their shared pointers. Pending jobs are not cancelled,
// so their results are still stored later.
void TextureCache::Clear() {
    textures.clear();
    silhouettes.clear();
    bytes = 0;
}

} // namespace zv
