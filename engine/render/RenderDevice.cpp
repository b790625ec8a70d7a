/*
 * Draws 2D meshes through an SDL renderer, into a memory surface when headless or into a canvas
 * texture that is then presented to a window. Drawing calls build a mesh and append it to a
 * recording, with target, clip and clear steps as further ops; SDL sees them only when the
 * recording is played. BeginFrame starts a recording, and EndFrame compares it with the last one
 * drawn, then skips the frame, redraws a region or plays it whole. Reading pixels in mid-frame
 * plays the pending ops early. Ops hold raw SDL handles, so textures stay referenced until the
 * frame ends.
 */
#include "engine/render/RenderDevice.h"

#include "engine/core/Log.h"
#include "engine/render/Letterbox.h"
#include "engine/render/StrokeBuilder.h"
#include "engine/render/X11StartWindow.h"
#include "engine/core/StartTrace.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace zv {
namespace {

// Rounds outwards, so a pixel that is only partly covered stays inside: x 1.2 with w 2.5 runs from
// 1.2 to 3.7 and becomes x 1, w 3.
SDL_Rect ToSdlRect(const Rect& r) {
    int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    int x1 = int(std::ceil(r.Right())), y1 = int(std::ceil(r.Bottom()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The comparison is exact on purpose of use: even a slight scale or rotation makes DrawText leave
// the position unrounded.
bool IsTranslation(const Affine2& xf) { return xf.a == 1 && xf.b == 0 && xf.c == 0 && xf.d == 1; }

} // namespace

// The software renderer draws straight into the surface, so window and frame stay null, and a null
// frame is what selects that surface later. On a failed step the unique_ptr destroys the
// half-built device, whose destructor checks what was really made.
std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("render: a headless canvas needs a positive size");
        return nullptr;
    }
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!d->surface) {
        Log::Error(std::string("render: cannot make the headless canvas: ") + SDL_GetError());
        return nullptr;
    }
    d->renderer = SDL_CreateSoftwareRenderer(d->surface);
    if (!d->renderer) {
        Log::Error(std::string("render: no software renderer: ") + SDL_GetError());
        return nullptr;
    }
    if (!d->Init(width, height)) return nullptr;
    return d;
}

namespace {
// One setting for the whole process. CreateWindowed reads it, so a change has no effect on a
// window that is already open.
RenderDevice::SoftwareStart softwareStart = RenderDevice::SoftwareStart::Auto;
}

void RenderDevice::SetSoftwareStart(SoftwareStart when) { softwareStart = when; }

// Works in a fixed order: video, window, renderer, canvas, then Init. The quick-start window and
// renderer are tried first, and each one still missing afterwards is made the ordinary way, so a
// failed quick start costs only a warning.
std::unique_ptr<RenderDevice> RenderDevice::CreateWindowed(const std::string& title, int logicalWidth,
                                                           int logicalHeight) {
    if (logicalWidth <= 0 || logicalHeight <= 0) {
        Log::Error("render: the logical screen needs a positive size");
        return nullptr;
    }
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("render: no video: ") + SDL_GetError());
        return nullptr;
    }
    d->videoStarted = true;
    // Portrait, 90 % of the usable desktop height, narrower if the desktop is narrow.
    SDL_Rect usable{0, 0, 1280, 720};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    // The height is chosen first and the width follows. A 540x1080 screen on a desktop with 1000
    // usable rows gives h 900 and w 450; if only 400 columns are usable, 450 exceeds 360, so w
    // becomes 360 and h 720.
    float aspect = float(logicalWidth) / float(logicalHeight);
    int h = std::max(200, int(usable.h * 0.9f));
    int w = int(h * aspect);
    if (w > usable.w * 0.9f && usable.w > 0) {
        w = int(usable.w * 0.9f);
        h = int(w / aspect);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // On X11 the first frame goes through SDL's software renderer straight to the X server, into
    // a window that the accelerated renderer takes over after it (LeaveSoftwareStart): loading a
    // GL driver and making its context can take longer than everything else before the boot
    // screen, and a player should see the game at once.
    bool quick = softwareStart != SoftwareStart::Never && X11StartWindow::Available();
    if (quick) {
        // The window's pixels go to the X server as they are, not through a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Starts from the usable area so that a failed bounds query still leaves a sensible
        // rectangle to centre in.
        SDL_Rect screen = usable;
        SDL_GetDisplayBounds(0, &screen);
        d->window = X11StartWindow::Open(title.c_str(), screen.x + (screen.w - w) / 2, screen.y + (screen.h - h) / 2, w, h);
        if (d->window) {
            // The destructor must close this window through X11StartWindow, not only through SDL,
            // and this flag is how it knows.
            d->ownWindow = true;
            d->renderer = SDL_CreateRenderer(d->window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
            d->startingInSoftware = d->renderer != nullptr;
        } else {
            Log::Warning(std::string("render: no quick-start window (") + SDL_GetError() + "); starting with the GL driver");
        }
    }
    if (!d->window)
        d->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d->window) {
        Log::Error(std::string("render: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    // Covers Always where the quick-start window was not available or got no renderer. With Auto
    // the window goes straight to WindowRenderer instead.
    if (softwareStart == SoftwareStart::Always && !d->renderer) {
        d->renderer = SDL_CreateRenderer(d->window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        d->startingInSoftware = d->renderer != nullptr;
    }
    // Set here although Init sets them again, because MakeCanvas runs before Init and needs both
    // the logical size and the canvas size. MakeCanvas in turn has to come first, as Init ends by
    // selecting the canvas.
    d->logicalW = logicalWidth;
    d->logicalH = logicalHeight;
    d->frameW = logicalWidth;
    d->frameH = logicalHeight;
    if (!d->renderer) d->renderer = WindowRenderer(d->window);
    if (!d->renderer) {
        Log::Error(std::string("render: no renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    if (!d->MakeCanvas()) return nullptr;
    if (!d->Init(logicalWidth, logicalHeight)) return nullptr;
    return d;
}

// A Linux machine without a GPU render node has only Mesa's software GL, which rasterises on the
// CPU like SDL's software renderer but loads a JIT compiler and a GL context besides (about 100 MB
// resident, more CPU a frame). There the window keeps drawing in software. SDL_RENDER_DRIVER, when
// set, chooses as SDL always lets it.
bool RenderDevice::GpuAbsent() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return false;
    std::error_code ec;
    // With an error code, a missing or unreadable directory yields an empty range instead of an
    // exception, so it ends in true like a directory without a render node.
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return false;
    return true;
#else
    return false;
#endif
}

// Returns null only when the last software attempt fails too. Without a GPU node software is tried
// first, and if that fails the accelerated path still gets its turn. The caller owns the result.
SDL_Renderer* RenderDevice::WindowRenderer(SDL_Window* window) {
    if (GpuAbsent()) {
        Log::Info("render: no GPU render node here; the window draws in software");
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE)) return r;
    }
    SDL_Renderer* r =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
        Log::Warning(std::string("render: no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    return r;
}

// A canvas for the window of w x h pixels; null when the renderer cannot make one. Under SDL's
// software renderer it has the window surface's own pixel format: each present scales it
// straight into the surface, where a canvas of another format goes through two temporary copies
// of the whole window first (most of the cost of the quick start's first present).
SDL_Texture* RenderDevice::NewCanvas(int w, int h) {
    // ARGB is the default, and the window's format replaces it only when it is RGB888. Losing the
    // alpha channel does no harm here, since the canvas is copied without blending.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        if (SDL_Surface* surface = SDL_GetWindowSurface(window))
            if (surface->format->format == SDL_PIXELFORMAT_RGB888) format = SDL_PIXELFORMAT_RGB888;
    SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // The canvas is copied over the window as it is: nothing shows through it, so no blending.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    return t;
}

// The window's canvas at its pixel size, letter-boxed onto the window.
bool RenderDevice::MakeCanvas() {
    SDL_RenderSetLogicalSize(renderer, logicalW, logicalH);
    frame = NewCanvas(frameW, frameH);
    if (!frame) {
        Log::Error(std::string("render: cannot make the frame canvas: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    presenter = std::make_unique<WindowPresenter>(window, renderer, Vec2{float(logicalW), float(logicalH)});
    return true;
}

// One limit serves both sides, so the smaller one counts: 16384 by 8192 gives 8192. A renderer
// that reports 0 for a side has stated no limit, and 8192 is assumed.
int RenderDevice::MaxTextureSize() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    return std::min(info.max_texture_width > 0 ? info.max_texture_width : 8192,
                    info.max_texture_height > 0 ? info.max_texture_height : 8192);
}

// Gives an empty string rather than null, so the result can be joined to a std::string without a
// check.
const char* RenderDevice::RendererName() const {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "";
    return info.name;
}

Vec2 RenderDevice::WindowSize() const {
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    return {float(w), float(h)};
}

// The first frame is on screen: from here on the window draws with the accelerated renderer.
// Every texture is made again on it from the pixels it kept, targets come back empty (their
// cameras draw them again), and the next frame is played whole, so the window shows the same
// picture throughout: it is never unmapped or cleared in between.
void RenderDevice::LeaveSoftwareStart() {
    startingInSoftware = false;
    if (GpuAbsent()) {
        // The renderer that would take over draws in software too: keep this one, and let go of
        // the pixels kept for the handover.
        for (auto& w : live)
            if (auto t = w.lock()) t->KeepPixels(nullptr);
        Log::Info("render: no GPU render node here; the window keeps drawing in software");
        StartTrace::Mark("software renderer kept");
        return;
    }
    // Destroying an SDL renderer also destroys its textures, so each handle is let go beforehand.
    // The strong references collected here keep the Texture objects alive until they are bound to
    // the new renderer.
    std::vector<TexturePtr> alive;
    for (auto& w : live)
        if (auto t = w.lock()) {
            t->Detach();
            alive.push_back(std::move(t));
        }
    live.clear();
    keepAlive.clear();
    // Both recordings hold handles of the old renderer: replaying them, or comparing a new frame
    // with them, would be meaningless after the change.
    recording.Clear();
    lastDrawn.Clear();
    haveLastDrawn = false;
    presenter.reset();
    if (frame) SDL_DestroyTexture(frame);
    frame = nullptr;
    SDL_DestroyRenderer(renderer);
    renderer = WindowRenderer(window);
    if (!renderer || !MakeCanvas()) {
        Log::Error(std::string("render: the window has no renderer after its first frame: ") + SDL_GetError());
        return;
    }
    for (TexturePtr& t : alive) {
        // A target is made anew at its pixel size and starts transparent. A picture is uploaded
        // from its kept surface; one that kept none stays detached, and DrawMesh passes over it.
        if (t->IsTarget()) t->Rebind(NewTarget(t->PixelWidth(), t->PixelHeight()));
        else if (SDL_Surface* s = t->KeptPixels()) t->Rebind(NewTexture(s));
        live.push_back(t);
    }
    // The new renderer may have another size limit than the software one the cache was set up
    // with.
    textures->SetMaxTextureSize(MaxTextureSize());
    redrawNext = true;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    Log::Info(std::string("render: the window draws with the ") + RendererName() + " renderer");
    StartTrace::Mark(info.flags & SDL_RENDERER_ACCELERATED ? "accelerated renderer ready" : "software renderer kept");
}

namespace {
// Atomic, so it can be set while a frame is being built. The canvas itself changes only in the
// next BeginFrame. Like the start mode, it is shared by all devices.
std::atomic<float> wantedRenderScale{1.0f};
}

void RenderDevice::SetRenderScale(float scale) {
    if (!std::isfinite(scale)) scale = 1.0f;
    wantedRenderScale = std::clamp(scale, 0.25f, 1.0f);
}

float RenderDevice::RenderScale() { return wantedRenderScale; }

// Remakes the window's canvas when the wanted scale changed. Called between frames only.
void RenderDevice::ApplyRenderScale() {
    float want = wantedRenderScale;
    if (!window || want == frameScale) return;
    int w = std::max(1, int(std::lround(logicalW * want)));
    int h = std::max(1, int(std::lround(logicalH * want)));
    SDL_Texture* t = NewCanvas(w, h);
    if (!t) {
        Log::Error(std::string("render: cannot make a canvas at render scale ") + std::to_string(want) + ": " +
                   SDL_GetError());
        // Going back to the scale in use also stops the next frames from trying, and logging, the
        // same failure again.
        wantedRenderScale = frameScale; // keep what works
        return;
    }
    SDL_DestroyTexture(frame);
    frame = t;
    frameW = w;
    frameH = h;
    frameScale = want;
    redrawNext = true; // the new canvas holds nothing yet
    Log::Info("render: drawing at " + std::to_string(w) + "x" + std::to_string(h));
}

// Shared last step of both ways to create a device; the renderer must exist by now. Fonts are made
// before the text cache, which keeps working through them. The factories capture this, so the
// device must stay at its address while the caches live.
bool RenderDevice::Init(int width, int height) {
    logicalW = width;
    logicalH = height;
    frameW = width;
    frameH = height;
    if (TTF_Init() != 0) {
        Log::Error(std::string("render: SDL_ttf did not start: ") + TTF_GetError());
        return false;
    }
    // Noted only after success, so the destructor's TTF_Quit is paired with a start that worked.
    ttfStarted = true;
    IMG_Init(IMG_INIT_PNG);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    int maxSize = MaxTextureSize();
    fonts = std::make_unique<FontRegistry>();
    auto factory = [this](SDL_Surface* s, Vec2 size, TextureKind kind, const std::string& source) {
        return MakeTexture(s, size, kind, source);
    };
    textures = std::make_unique<TextureCache>(factory, maxSize);
    textures->SetBudget(TextureCache::BudgetFor(width, height));
    texts = std::make_unique<TextCache>(*fonts, [this](SDL_Surface* s) {
        return MakeTexture(s, {float(s->w), float(s->h)}, TextureKind::Text, "");
    });
    SelectFrameNow();
    return true;
}

// The order matters. Everything that holds textures goes first, the text cache before the fonts it
// uses, and the fonts are closed before TTF_Quit. The renderer is destroyed before the surface or
// window it draws on, and SDL's video goes last.
RenderDevice::~RenderDevice() {
    keepAlive.clear();
    recording.Clear();
    lastDrawn.Clear();
    texts.reset();
    textures.reset();
    currentTarget.reset();
    if (fonts) fonts->CloseAll();
    fonts.reset();
    // Textures still held elsewhere lose their pixels now, not after the renderer is gone.
    for (auto& w : live)
        if (auto t = w.lock()) t->Detach();
    presenter.reset();
    if (frame) SDL_DestroyTexture(frame);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window && ownWindow) X11StartWindow::Close(window);
    else if (window) SDL_DestroyWindow(window);
    if (ttfStarted) TTF_Quit();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Remembers the texture without owning it, so the handover and the destructor can reach those
// still in use. Dead entries are swept only when the list length is a multiple of 64 above 64,
// first at 128, which spares most calls the scan.
TexturePtr RenderDevice::Track(TexturePtr t) {
    if (live.size() > 64 && live.size() % 64 == 0)
        std::erase_if(live, [](const std::weak_ptr<Texture>& w) { return w.expired(); });
    live.push_back(t);
    return t;
}

// The pixels are copied into the texture, so the surface remains the caller's to free.
SDL_Texture* RenderDevice::NewTexture(SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    if (!t) {
        Log::Error(std::string("render: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

SDL_Texture* RenderDevice::NewTarget(int width, int height) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) {
        Log::Error(std::string("render: cannot make a target: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // A new target's contents are undefined, so it is cleared to transparent at once, outside the
    // recording. The previous target is put back afterwards because this can happen in the middle
    // of other drawing.
    SDL_Texture* prev = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, t);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetRenderTarget(renderer, prev);
    return t;
}

// The surface gives the pixel size, while size is how large the texture counts when drawn. They
// differ when a picture is rasterised at another resolution than its logical size.
TexturePtr RenderDevice::MakeTexture(SDL_Surface* s, Vec2 size, TextureKind kind, const std::string& source) {
    SDL_Texture* t = NewTexture(s);
    if (!t) return nullptr;
    auto tex = std::make_shared<Texture>(t, s->w, s->h, size, kind, source);
    if (startingInSoftware) {
        // Kept for the renderer that takes over after the first frame. The callers free their
        // surface after this and never change it, so a reference serves: a copy of the boot
        // screen's background alone is 8 MB written before the first picture.
        ++s->refcount;
        tex->KeepPixels(s);
    }
    return Track(tex);
}

bool RenderDevice::SelectFrameNow() {
    if (SDL_SetRenderTarget(renderer, frame) != 0) return false; // null frame = the headless surface
    UseFrameScale();
    return true;
}

// Choosing a target resets SDL's scale; the window's canvas takes logical pixels at its fraction.
void RenderDevice::UseFrameScale() {
    if (window && frameScale != 1.0f) SDL_RenderSetScale(renderer, frameScale, frameScale);
}

// Only records the change. The op's handle stays null, which Play reads as the frame, so the
// canvas is looked up when played and not when recorded.
bool RenderDevice::SelectFrame() {
    currentTarget.reset();
    Op op;
    op.kind = Op::Target;
    Record(op, nullptr);
    return true;
}

bool RenderDevice::Recording::SameAs(const Recording& o) const {
    return ops == o.ops && vertices.size() == o.vertices.size() && indices.size() == o.indices.size() &&
           std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0 &&
           std::memcmp(indices.data(), o.indices.data(), indices.size() * sizeof(int)) == 0;
}

// An op carries a raw handle, so the texture is kept referenced until the frame is over, even if
// the caller drops it right after drawing. The serial identifies the texture beyond its address,
// which can be reused. Checking only the last entry keeps a run of draws with one texture to one
// reference; A, B, A stores three, which is harmless.
void RenderDevice::Record(Op op, const TexturePtr& keep) {
    if (keep) {
        op.serial = keep->Serial();
        if (keepAlive.empty() || keepAlive.back() != keep) keepAlive.push_back(keep);
    }
    recording.ops.push_back(op);
}

// Continues at the op where the last call stopped, so ops already sent are not drawn twice and a
// second call with nothing new does nothing.
void RenderDevice::Play() {
    const Recording& r = recording;
    for (; played < r.ops.size(); ++played) {
        const Op& op = r.ops[played];
        switch (op.kind) {
        case Op::Clear:
            SDL_SetRenderDrawColor(renderer, Uint8(op.color >> 24), Uint8(op.color >> 16), Uint8(op.color >> 8),
                                   Uint8(op.color));
            SDL_RenderClear(renderer);
            break;
        case Op::Target:
            // If the target cannot be selected, drawing falls back to the frame instead of staying
            // on whichever target came before.
            if (SDL_SetRenderTarget(renderer, op.handle ? op.handle : frame) != 0) {
                Log::Error(std::string("render: cannot draw into the target: ") + SDL_GetError());
                SelectFrameNow();
            } else if (!op.handle) {
                UseFrameScale();
            }
            break;
        case Op::Clip: {
            SDL_Rect rect{op.x, op.y, op.w, op.h};
            SDL_RenderSetClipRect(renderer, op.clipped ? &rect : nullptr);
            break;
        }
        case Op::Geometry:
            // The offsets become pointers only now, since the vectors may have moved while
            // growing. Indices count from the mesh's own first vertex, so they need no shifting.
            SDL_RenderGeometry(renderer, op.handle, r.vertices.data() + op.vertex, op.vertexCount,
                               r.indices.data() + op.index, op.indexCount);
            break;
        }
    }
}

void RenderDevice::BeginFrame(Color clear) {
    Play(); // a frame begun without an end still draws what it had
    // Waits for a presented frame, so the window already shows a picture while the slower renderer
    // starts. It comes before ApplyRenderScale, which needs the renderer that will draw this
    // frame.
    if (startingInSoftware && framesPresented > 0) LeaveSoftwareStart();
    ApplyRenderScale();
    recording.Clear();
    keepAlive.clear();
    played = 0;
    playedEarly = false;
    // Target and clip are recorded at the start of each frame, which makes the recording complete
    // in itself: it can be played, or compared with another, without knowing what state SDL was
    // left in.
    SelectFrame();
    clips.clear();
    ApplyClip();
    SDL_Color c = ToSdlColor(clear);
    Op op;
    op.kind = Op::Clear;
    // Packed with red in the top byte and alpha in the lowest, as Play unpacks it: opaque orange
    // 255, 128, 0 becomes FF8000FF in hex.
    op.color = uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
    Record(op, nullptr);
    texts->NextFrame();
    textures->NextFrame();
    drawCalls = 0;
    vertexCount = 0;
}

void RenderDevice::EndFrame() {
    // A frame can be skipped only if the canvas still shows exactly the last recording. Ops played
    // early have already altered it, and redrawNext means the canvas is new and empty, so both
    // rule out skipping and the partial redraw alike.
    bool same = drawOnlyChanges && !redrawNext && !playedEarly && haveLastDrawn && recording.SameAs(lastDrawn);
    SDL_Rect box{};
    bool partial = !same && drawOnlyChanges && !redrawNext && !playedEarly && played == 0 && haveLastDrawn &&
                   ChangedRegion(box, changedTargets);
    if (same) {
        ++framesSkipped;
    } else {
        if (partial) {
            PlayRegion(box, changedTargets);
            ++framesPartial;
        } else {
            Play();
        }
        // Without a window there is nothing to present, but SDL batches its commands, so they are
        // flushed for the surface to hold the finished picture.
        if (!window) {
            SDL_RenderFlush(renderer);
        } else if (partial && presenter->PresentPart(frame, box)) {
            ++framesInPart;
        } else {
            // Also reached when PresentPart reports false. The canvas is complete even after a
            // partial redraw, so presenting all of it gives the right picture.
            presenter->PresentAll(frame);
        }
        ++framesPresented;
        redrawNext = false;
        // Swapping hands the drawn frame over without copying and returns the older vectors, whose
        // memory the next recording reuses. A skipped frame leaves lastDrawn alone, as it equals
        // the new one.
        std::swap(recording, lastDrawn);
        haveLastDrawn = true;
    }
    recording.Clear();
    keepAlive.clear();
    played = 0;
    playedEarly = false;
    RestoreState();
}

// Sets SDL's state directly, without recording, to match what the recorded ops expect after
// something else has changed the target. The target comes first because changing it affects scale
// and clip.
void RenderDevice::RestoreState() {
    SDL_SetRenderTarget(renderer, currentTarget ? currentTarget->Handle() : frame);
    if (!currentTarget) UseFrameScale();
    if (clips.empty()) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    SDL_Rect r = ClipRect(clips.back());
    SDL_RenderSetClipRect(renderer, &r);
}

// Takes logical coordinates; outside the logical screen the result is a default Pixel. Everything
// recorded so far is played first, so a read in mid-frame sees the draws before it.
Pixel RenderDevice::ReadPixel(int x, int y) {
    Pixel p;
    if (x < 0 || y < 0 || x >= logicalW || y >= logicalH) return p;
    PlayEarly();
    SDL_SetRenderTarget(renderer, frame);
    // Maps to canvas pixels: at logical width 1080 and canvas width 540, x 1079 gives 539.5 and
    // reads column 539. The min guards the last column and row against rounding.
    SDL_Rect r{std::min(frameW - 1, int(float(x) * frameW / logicalW)),
               std::min(frameH - 1, int(float(y) * frameH / logicalH)), 1, 1};
    Uint32 v = 0;
    if (SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, &v, 4) == 0)
        p = {Uint8(v >> 16), Uint8(v >> 8), Uint8(v), Uint8(v >> 24)};
    else
        Log::Error(std::string("render: cannot read pixels: ") + SDL_GetError());
    RestoreState();
    return p;
}

// Saves the canvas at its own resolution, so a 1080x1920 screen at render scale 0.5 gives a
// 540x960 picture. Called after EndFrame it finds nothing pending and reads the frame last drawn.
bool RenderDevice::SavePng(const std::string& path) {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, frameW, frameH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        Log::Error(std::string("capture: no memory for the picture: ") + SDL_GetError());
        return false;
    }
    PlayEarly();
    SDL_SetRenderTarget(renderer, frame);
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    RestoreState();
    if (!ok) Log::Error(std::string("capture: cannot read the frame: ") + SDL_GetError());
    if (ok && IMG_SavePNG(shot, path.c_str()) != 0) {
        Log::Error("capture: cannot write " + path + ": " + IMG_GetError());
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

// Uses the window size in window units rather than drawable pixels, matching SDL's mouse
// positions. A 500x1000 screen in a 1000x1000 window has bars of 250 at each side, so window x 250
// is logical x 0. Headless points are logical already.
Vec2 RenderDevice::WindowToLogical(Vec2 p) const {
    if (!window) return p;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return Letterbox::Fit({float(w), float(h)}, LogicalSize()).WindowToLogical(p);
}

TexturePtr RenderDevice::LoadTexture(const std::string& path, TextureSize size) { return textures->Load(path, size); }

// Zero means the picture is no SVG or its size cannot be read, and LoadPicture then loads it at
// scale 1. Otherwise a picture drawn 200 high at render scale 0.5 asks for a raster suited to 100
// canvas pixels.
float RenderDevice::PictureRasterHeight(const std::string& path, float drawnHeight) const {
    Vec2 natural;
    if (!TextureCache::IsSvg(path) || !TextureCache::NaturalSize(path, natural)) return 0;
    // Drawn sizes are logical pixels; the canvas may have fewer (a lower render scale).
    float toCanvas = logicalH > 0 ? float(frameH) / float(logicalH) : 1.0f;
    return TextureCache::SvgRasterHeight(natural, drawnHeight * toCanvas, FramePixelSize());
}

TexturePtr RenderDevice::LoadPicture(const std::string& path, float drawnHeight, bool* ready) {
    float h = PictureRasterHeight(path, drawnHeight);
    return textures->Load(path, h > 0 ? TextureSize::Height(h) : TextureSize::Scale(1), ready);
}

TexturePtr RenderDevice::CreateTarget(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("render: a target needs a positive size");
        return nullptr;
    }
    SDL_Texture* t = NewTarget(width, height);
    if (!t) return nullptr;
    return Track(std::make_shared<Texture>(t, width, height, Vec2{float(width), float(height)},
                                           TextureKind::Target, ""));
}

bool RenderDevice::SetTarget(const TexturePtr& target) {
    // Clips are measured in the pixels of the target they were pushed for, so they do not carry
    // over. The ApplyClip after the switch records the unclipped state for the new target.
    clips.clear();
    if (!target) {
        bool ok = SelectFrame();
        ApplyClip();
        return ok;
    }
    if (!target->IsTarget() || !target->Handle()) {
        Log::Error("render: SetTarget needs a texture made by CreateTarget");
        return false;
    }
    currentTarget = target;
    Op op;
    op.kind = Op::Target;
    op.handle = target->Handle();
    Record(op, target);
    ApplyClip();
    return true;
}

void RenderDevice::ClearTarget() {
    Op op;
    op.kind = Op::Clear; // colour 0: transparent black
    Record(op, nullptr);
}

// Copies the mesh into the recording, which is why callers can reuse scratch for the next shape.
// The counters count what was recorded, even if EndFrame then skips the frame.
void RenderDevice::DrawMesh(const Mesh& mesh, const TexturePtr& texture) {
    if (mesh.Empty()) return;
    SDL_Texture* t = texture ? texture->Handle() : nullptr;
    if (texture && !t) return; // detached
    Op op;
    op.kind = Op::Geometry;
    op.handle = t;
    // The offsets are taken before the insert below, while the sizes still mark where this mesh
    // will begin.
    op.vertex = int(recording.vertices.size());
    op.vertexCount = int(mesh.vertices.size());
    op.index = int(recording.indices.size());
    op.indexCount = int(mesh.indices.size());
    recording.vertices.insert(recording.vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    recording.indices.insert(recording.indices.end(), mesh.indices.begin(), mesh.indices.end());
    Record(op, texture);
    ++drawCalls;
    vertexCount += int(mesh.vertices.size());
}

void RenderDevice::DrawTexture(const TexturePtr& texture, const Affine2& xf, Color tint) {
    if (!texture) return;
    scratch.Clear();
    ShapeBuilder::Quad(scratch, xf, texture->Size(), tint);
    DrawMesh(scratch, texture);
}

// The quad lies around its own centre, so the map scales it and moves it to the middle of dst: a
// texture 100 wide drawn 250 wide gets a factor of 2.5. Empty textures are refused before the
// division.
void RenderDevice::DrawTexture(const TexturePtr& texture, const Rect& dst, Color tint) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return;
    Vec2 c = dst.Center();
    DrawTexture(texture, Affine2{dst.w / texture->Width(), 0, 0, dst.h / texture->Height(), c.x, c.y}, tint);
}

void RenderDevice::DrawSliced(const TexturePtr& texture, const Affine2& xf, Vec2 size, SliceBorders borders,
                              Color tint) {
    if (!texture) return;
    scratch.Clear();
    ShapeBuilder::Sliced(scratch, xf, size, texture->Size(), borders, tint);
    DrawMesh(scratch, texture);
}

// The target size is passed as a size and not as a scale in the map, so the borders are not
// stretched along with the middle.
void RenderDevice::DrawSliced(const TexturePtr& texture, const Rect& dst, SliceBorders borders, Color tint) {
    DrawSliced(texture, Affine2::Translate(dst.Center()), {dst.w, dst.h}, borders, tint);
}

// Draws a ring of shifted copies in one mesh and does not draw the picture itself, which the
// caller puts on top. The negated test also turns away a NaN width.
void RenderDevice::DrawOutline(const TexturePtr& texture, const Affine2& xf, float outlinePx, Color color) {
    if (!texture || !(outlinePx > 0)) return;
    // The silhouette in white tinted to the colour; a texture without one (a target) is
    // tinted as it is, which reads as an outline for the dark colours we use.
    TexturePtr shape = textures->Silhouette(texture);
    if (!shape) shape = texture;
    // About one copy for every 3 pixels of the ring's circumference, within limits: a 4 pixel
    // outline gives 8.4, so 9 copies, 1 pixel is raised to 8 and 20 pixels is cut to 32.
    int steps = std::clamp(int(std::ceil(2 * kPi * outlinePx / 3.0f)), 8, 32);
    scratch.Clear();
    for (int i = 0; i < steps; ++i) {
        float a = 2 * kPi * float(i) / float(steps);
        Affine2 moved = xf;
        // The shift is added to the finished map, so the outline keeps its width in pixels however
        // the picture is scaled or rotated.
        moved.tx += std::cos(a) * outlinePx;
        moved.ty += std::sin(a) * outlinePx;
        ShapeBuilder::Quad(scratch, moved, texture->Size(), color);
    }
    DrawMesh(scratch, shape);
}

void RenderDevice::DrawPolyline(std::span<const Vec2> points, float width, Color start, Color end) {
    scratch.Clear();
    StrokeBuilder::Build(scratch, points, width, start, end);
    DrawMesh(scratch);
}

void RenderDevice::DrawPolygon(std::span<const Vec2> points, Color color) {
    scratch.Clear();
    ShapeBuilder::Polygon(scratch, points, color);
    DrawMesh(scratch);
}

void RenderDevice::DrawCircle(Vec2 center, float radius, Color color) {
    scratch.Clear();
    ShapeBuilder::Circle(scratch, center, radius, color);
    DrawMesh(scratch);
}

void RenderDevice::DrawRect(const Rect& r, Color color) {
    scratch.Clear();
    ShapeBuilder::FillRect(scratch, r, color);
    DrawMesh(scratch);
}

void RenderDevice::DrawRoundedRect(const Rect& r, float radius, Color color) {
    scratch.Clear();
    ShapeBuilder::RoundedRect(scratch, r, radius, color);
    DrawMesh(scratch);
}

// A null texture is allowed and gives a plain coloured fill, since DrawMesh then records geometry
// without one.
void RenderDevice::DrawImageFilled(const TexturePtr& texture, const Rect& r, Color color, FillMethod method,
                                   float amount) {
    scratch.Clear();
    ShapeBuilder::Filled(scratch, r, color, method, amount);
    DrawMesh(scratch, texture);
}

// Stores the intersection with the clip below, so a nested clip can narrow the visible area but
// not widen it, and PopClip only has to return to the entry beneath.
void RenderDevice::PushClip(const Rect& r) {
    Rect c = clips.empty() ? r : Rect::Intersect(clips.back(), r);
    clips.push_back(c);
    ApplyClip();
}

void RenderDevice::PopClip() {
    if (clips.empty()) {
        Log::Warning("render: PopClip without a PushClip");
        return;
    }
    clips.pop_back();
    ApplyClip();
}

SDL_Rect RenderDevice::ClipRect(const Rect& clip) {
    SDL_Rect r = ToSdlRect(clip);
    // SDL treats an empty clip as "no clip"; an empty intersection must hide everything.
    if (r.w == 0 || r.h == 0) r = {-2, -2, 1, 1};
    return r;
}

// Records the top of the stack. With no clips left the op keeps its unclipped state, and Play
// passes SDL a null rectangle, which lifts the clip.
void RenderDevice::ApplyClip() {
    Op op;
    op.kind = Op::Clip;
    if (!clips.empty()) {
        SDL_Rect r = ClipRect(clips.back());
        op.clipped = true;
        op.x = r.x, op.y = r.y, op.w = r.w, op.h = r.h;
    }
    Record(op, nullptr);
}

// The flag is raised only when ops were really pending; a read between frames therefore does not
// cost the next frame its chance of being skipped.
void RenderDevice::PlayEarly() {
    if (played < recording.ops.size()) playedEarly = true;
    Play();
}

// The span points into a member that the next call overwrites, so use it at once. A missing sprite
// gets a zero size to keep the positions in step with the sprite numbers in the text.
std::span<const Vec2> RenderDevice::SpriteSizes(std::span<const TexturePtr> sprites) {
    spriteSizes.clear();
    for (const TexturePtr& s : sprites) spriteSizes.push_back(s ? s->Size() : Vec2{});
    return spriteSizes;
}

Vec2 RenderDevice::MeasureText(std::string_view text, const TextStyle& style, float wrapWidth,
                               std::span<const TexturePtr> sprites) {
    return texts->Layout(text, style, wrapWidth, SpriteSizes(sprites)).block.size;
}

void RenderDevice::DrawText(std::string_view text, const TextStyle& style, const Rect& box,
                            std::span<const TexturePtr> sprites) {
    DrawText(text, style, Affine2::Identity(), box, sprites);
}

void RenderDevice::DrawText(std::string_view text, const TextStyle& style, const Affine2& xf, const Rect& box,
                            std::span<const TexturePtr> sprites) {
    if (text.empty() || style.color.a <= 0) return;
    const TextCache::Entry& e = texts->Rasterised(text, style, box.w, SpriteSizes(sprites));
    Vec2 size = e.block.size;
    // The factors share out the space left over: text 100 wide in a box 300 wide starts at 0, 100
    // or 200. Text larger than the box makes the rest negative, so centred text sticks out equally
    // on both sides.
    float kx = style.hAlign == HAlign::Left ? 0 : style.hAlign == HAlign::Right ? 1 : 0.5f;
    float ky = style.vAlign == VAlign::Top ? 0 : style.vAlign == VAlign::Bottom ? 1 : 0.5f;
    Vec2 origin{box.x + (box.w - size.x) * kx, box.y + (box.h - size.y) * ky};
    Affine2 place = xf * Affine2::Translate(origin);
    // Whole pixels keep unscaled text crisp.
    if (IsTranslation(place)) {
        // Rounds the top left corner, before half the texture's size is added. A 33 pixel wide
        // texture then has its centre on a half pixel, but its edges fall on whole ones.
        place.tx = std::round(place.tx);
        place.ty = std::round(place.ty);
    }
    // White, because the raster already has the style's colour; only the alpha is applied here.
    // Inline sprites get the same tint, so they keep their colours and fade with the text.
    Color tint{1, 1, 1, style.color.a};
    if (e.texture) DrawTexture(e.texture, place * Affine2::Translate(e.texture->Size() * 0.5f), tint);
    for (const TextPiece& p : e.block.pieces) {
        // A negative number marks a piece without a sprite. Numbers past the end of the list and
        // null sprites are passed over too, leaving their space in the line empty.
        if (p.sprite < 0 || p.sprite >= int(sprites.size()) || !sprites[p.sprite]) continue;
        const TexturePtr& s = sprites[p.sprite];
        Affine2 at = place * Affine2::Translate(p.box.Center()) *
                     Affine2::Scale({p.box.w / s->Width(), p.box.h / s->Height()});
        DrawTexture(s, at, tint);
    }
}

} // namespace zv
