/*
 * Keeps laid-out labels in a map so that unchanged text is not parsed, shaped and drawn to pixels
 * again each frame. Layout and Rasterised both go through Lookup, which builds the block on a miss
 * and stamps the entry with the current frame; Rasterised then adds a texture if the entry has not
 * been through that step. NextFrame advances the counter those stamps are compared with and
 * periodically sweeps out what went unused. Returned references point into the map, so they hold
 * only until a sweep or Clear erases the entry.
 */
#include "engine/render/text/TextCache.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/text/FontRegistry.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

namespace zv {
namespace {

constexpr uint64_t kKeepFrames = 600;   // ten seconds at 60 fps
// A label's pixels go sooner than its layout: a screen left behind keeps none of its labels'
// textures past two seconds, and coming back only rasterises them again.
constexpr uint64_t kKeepPixelsFrames = 120;
constexpr size_t kSoftLimit = 2048;     // then anything unused for a second goes

// Straight-alpha "over": the label surface starts transparent, and plain SDL blending would
// darken antialiased edges towards black.
void BlendOver(SDL_Surface* dst, SDL_Surface* src, int ox, int oy) {
    for (int y = 0; y < src->h; ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= dst->h) continue;
        // The pitch counts bytes, so the row offset is added before the cast to 32-bit pixels.
        const Uint32* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= dst->w) continue;
            Uint32 sp = s[x];
            Uint32 sa = sp >> 24;
            // Skipping clear source pixels also keeps the division by out below from ever being by
            // zero.
            if (sa == 0) continue;
            Uint32 dp = d[dx];
            Uint32 da = dp >> 24;
            if (sa == 255 || da == 0) {
                d[dx] = sp;
                continue;
            }
            // Dividing by out brings the colour back to straight alpha. White at alpha 128 over
            // black at alpha 128: fa is 0.502, fd 0.25, out 0.752, which gives alpha 192 and
            // channels of 170.
            float fa = sa / 255.0f, fd = da / 255.0f * (1 - fa), out = fa + fd;
            auto ch = [&](int shift) {
                float v = (((sp >> shift) & 0xFF) * fa + ((dp >> shift) & 0xFF) * fd) / out;
                return Uint32(std::lround(v)) << shift;
            };
            d[dx] = (Uint32(std::lround(out * 255)) << 24) | ch(16) | ch(8) | ch(0);
        }
    }
}

} // namespace

TextCache::TextCache(FontRegistry& fonts_, TextureFactory factory_) : fonts(fonts_), factory(std::move(factory_)) {}

// The separators keep the end of the text from running into the font name. Alpha is left out so
// that fades share an entry, and the wrap width counts as 0 when wrapping is off, so resizing the
// box then causes no new layout. Anything new that changes layout or pixels must be added here, or
// labels that differ would share an entry.
std::string TextCache::Key(std::string_view text, const TextStyle& style, float wrapWidth,
                           std::span<const Vec2> spriteSizes) {
    SDL_Color c = ToSdlColor(style.color);
    std::string key;
    key.reserve(text.size() + style.font.size() + 64);
    key.append(text);
    key += '\x1f';
    key += style.font;
    char buf[96];
    std::snprintf(buf, sizeof buf, "\x1f%.2f|%02x%02x%02x|%.1f|%d|%.3f|%d", style.size, c.r, c.g, c.b,
                  style.wrap ? wrapWidth : 0.0f, int(style.hAlign), style.lineSpacing, int(style.bold));
    key += buf;
    for (Vec2 s : spriteSizes) {
        std::snprintf(buf, sizeof buf, "|%.1fx%.1f", s.x, s.y);
        key += buf;
    }
    return key;
}

const TextCache::Entry& TextCache::Layout(std::string_view text, const TextStyle& style, float wrapWidth,
                                          std::span<const Vec2> spriteSizes) {
    return Lookup(text, style, wrapWidth, spriteSizes);
}

TextCache::Entry& TextCache::Lookup(std::string_view text, const TextStyle& style, float wrapWidth,
                                    std::span<const Vec2> spriteSizes) {
    std::string key = Key(text, style, wrapWidth, spriteSizes);
    auto it = entries.find(key);
    if (it == entries.end()) {
        // Colour alpha is applied when drawing, so a fading label keeps its texture.
        Color base = style.color;
        // Only the base alpha is reset; an alpha given in a colour tag is part of the text, so of
        // the key, and stays in its span.
        base.a = 1;
        std::vector<RichSpan> spans = RichText::Parse(text, base, style.size, style.bold);
        Entry e;
        e.block = TextLayout::Build(fonts, spans, style, style.wrap ? wrapWidth : 0.0f, spriteSizes);
        ++layoutsBuilt;
        it = entries.emplace(std::move(key), std::move(e)).first;
    }
    // Hits and misses are both stamped, so merely measuring a label keeps its entry alive too.
    it->second.lastUsed = frame;
    return it->second;
}

const TextCache::Entry& TextCache::Rasterised(std::string_view text, const TextStyle& style, float wrapWidth,
                                              std::span<const Vec2> spriteSizes) {
    Entry& e = Lookup(text, style, wrapWidth, spriteSizes);
    if (!e.rasterised) {
        // Set before the attempt, so a label with no pixels, or one whose surface failed, is not
        // tried again on every draw.
        e.rasterised = true;
        if (SDL_Surface* surface = Rasterise(e.block)) {
            e.texture = factory(surface);
            SDL_FreeSurface(surface);
            ++rasterisations;
        }
    }
    return e;
}

// The caller owns the returned surface. Null means there is nothing to draw, as with a label of
// pictures only, or that the surface could not be made.
SDL_Surface* TextCache::Rasterise(const TextBlock& block) {
    int w = int(std::ceil(block.size.x)), h = int(std::ceil(block.size.y));
    bool anyText = false;
    for (const TextPiece& p : block.pieces) anyText |= !p.text.empty() && p.font;
    if (w <= 0 || h <= 0 || !anyText) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        Log::Error(std::string("text: cannot make a label surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(out, nullptr, 0);
    for (const TextPiece& p : block.pieces) {
        if (p.text.empty() || !p.font) continue;
        // Fonts are shared between runs, so the direction and script left by the last use must be
        // replaced before rendering.
        TextLayout::Configure(p.font, p.script, p.rtl);
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(p.font, p.text.c_str(), ToSdlColor(p.color));
        if (!glyphs) {
            Log::Warning(std::string("text: cannot render a piece: ") + TTF_GetError());
            continue;
        }
        SDL_Surface* argb = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? glyphs
                                : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            SDL_LockSurface(argb);
            BlendOver(out, argb, int(std::lround(p.box.x)), int(std::lround(p.box.y)));
            SDL_UnlockSurface(argb);
        }
        // Frees only a converted copy; when no conversion was needed both names are the same
        // surface, which is freed once below.
        if (argb != glyphs) SDL_FreeSurface(argb);
        SDL_FreeSurface(glyphs);
    }
    return out;
}

size_t TextCache::Textures() const {
    size_t n = 0;
    for (const auto& [key, e] : entries) n += e.texture != nullptr;
    return n;
}

void TextCache::NextFrame() {
    ++frame;
    // Sweeping only every 60 frames means entries outlive the limit a little: one last used at
    // frame 5 has age 595 at frame 600 and goes at frame 660.
    if (frame % 60 != 0) return;
    uint64_t keep = entries.size() > kSoftLimit ? 60 : kKeepFrames;
    for (auto it = entries.begin(); it != entries.end();) {
        Entry& e = it->second;
        if (frame - e.lastUsed > keep) {
            it = entries.erase(it);
            continue;
        }
        if (e.rasterised && frame - e.lastUsed > kKeepPixelsFrames) {
            // The block stays, so the next Rasterised call redraws the pixels without a new
            // layout. The flag must be cleared with the texture, or the label would stay blank.
            e.texture.reset();
            e.rasterised = false;
        }
        ++it;
    }
}

} // namespace zv
