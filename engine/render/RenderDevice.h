#pragma once
// The drawing layer: a window or an off-screen surface, and draw calls in logical screen
// pixels (1080x1920 portrait for the game, y down). It knows nothing of scene objects;
// cameras and renderers above it turn the scene into these calls. Both backends go through
// the same SDL_Renderer code for every call, so a headless capture shows what the window shows.
//
// Every frame is drawn into a logical-size canvas: the headless surface itself, or a target
// texture the window shows letter-boxed at EndFrame. So captures and ReadPixel work at any
// time, at logical resolution, on both backends.
//
// Draw calls are recorded first and played to SDL at EndFrame (or earlier, when pixels are read
// back or a capture is saved). With SetDrawOnlyChanges on (the window), a frame whose recording
// is the same as the last one drawn (the same operations, textures, vertices and clips) is not
// played or presented at all: the canvas and the window already show it; a frame that differs
// only in some draws is played only inside the box those draws cover (before and after), so a
// ticking label or a small animation repaints a small part of the canvas.
#include "engine/render/Affine2.h"
#include "engine/render/Mesh.h"
#include "engine/render/Rect.h"
#include "engine/render/ShapeBuilder.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WindowPresent.h"
#include "engine/render/text/FontRegistry.h"
#include "engine/render/text/TextCache.h"
#include "engine/render/text/TextStyle.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;

namespace zv {

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

class RenderDevice {
public:
    // When a window draws its first frame with SDL's software renderer and then switches to the
    // accelerated one. Auto: on X11, where the switch keeps the window (X11StartWindow). Always:
    // everywhere (elsewhere the switch makes SDL's window again; tests use it with the dummy
    // driver). Never: the accelerated renderer from the start.
    enum class SoftwareStart { Auto, Always, Never };
    static void SetSoftwareStart(SoftwareStart when);
    // A portrait window that fits the desktop; null (and a logged reason) when there is no video.
    static std::unique_ptr<RenderDevice> CreateWindowed(const std::string& title, int logicalWidth = 1080,
                                                        int logicalHeight = 1920);
    // No window and no display needed: an SDL software renderer on a surface of this size.
    static std::unique_ptr<RenderDevice> CreateHeadless(int width, int height);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    bool IsHeadless() const { return window == nullptr; }
    SDL_Window* Window() const { return window; } // null headless
    // SDL's name of the renderer drawing now ("opengl", "software").
    const char* RendererName() const;
    // True until the first frame is on screen when the window starts on the software renderer
    // (X11); the frame after it switches to the accelerated one.
    bool StartingInSoftware() const { return startingInSoftware; }
    // True on a desktop Linux machine with no GPU render node (and no renderer asked for by
    // SDL_RENDER_DRIVER): the window draws with SDL's software renderer throughout.
    static bool GpuAbsent();
    // The window's size in screen coordinates (zero headless).
    Vec2 WindowSize() const;
    Vec2 LogicalSize() const { return {float(logicalW), float(logicalH)}; }
    // The window's canvas in pixels: the logical size times the render scale. Headless runs keep
    // the logical size, so captures never change with the player's quality setting.
    Vec2 FramePixelSize() const { return {float(frameW), float(frameH)}; }
    // Low quality on a slow phone: the window draws into a canvas of this fraction of the logical
    // size and shows it stretched. Draw calls stay in logical pixels. Takes effect at the next frame.
    static void SetRenderScale(float scale);
    static float RenderScale();

    // --- frame ---------------------------------------------------------------------------
    void BeginFrame(Color clear);
    void EndFrame(); // shows the frame in the window; nothing more is needed headless
    // Skip frames that would draw exactly what the last one drew (off by default).
    void SetDrawOnlyChanges(bool on) { drawOnlyChanges = on; }
    bool DrawsOnlyChanges() const { return drawOnlyChanges; }
    // The next frame is drawn and presented even if nothing changed (the window was exposed,
    // resized or restored).
    void RedrawNextFrame() { redrawNext = true; }
    // Frames played and presented, and frames skipped as unchanged, since the device was made.
    int64_t FramesPresented() const { return framesPresented; }
    int64_t FramesSkipped() const { return framesSkipped; }
    // Of the frames presented, those played only where they differed from the last one.
    int64_t FramesPartial() const { return framesPartial; }
    // Of those, the ones the window got as their changed box alone (where the platform keeps the
    // window's pixels, see WindowPresent.h); the others were copied over the window whole.
    int64_t FramesPresentedInPart() const { return framesInPart; }
    // How the window presents a changed part of a frame (null headless).
    const WindowPresenter* Presenter() const { return presenter.get(); }
    // The last drawn frame at the canvas's pixel size (the logical size unless the window draws at
    // a lower render scale); false (logged) when the file cannot be written.
    bool SavePng(const std::string& path);
    Pixel ReadPixel(int x, int y);
    // Window pixels (SDL_GetMouseState, or a touch's normalised position times the window
    // size) to logical pixels. SDL's own mouse events already arrive in logical pixels.
    Vec2 WindowToLogical(Vec2 windowPixels) const;
    Vec2 WindowToLogical(float px, float py) const { return WindowToLogical(Vec2{px, py}); }

    // --- textures ------------------------------------------------------------------------
    TexturePtr LoadTexture(const std::string& path, TextureSize size = {});
    // A picture file for drawing drawnHeight logical pixels tall: an SVG rasterised at about that
    // size (TextureCache::SvgRasterHeight, on the canvas's pixels), a PNG at its own pixels.
    // `ready` is false while a stand-in is given for a picture still being rasterised.
    TexturePtr LoadPicture(const std::string& path, float drawnHeight, bool* ready = nullptr);
    // The raster height LoadPicture uses (0: the file's own pixels), so a holder can tell when it
    // needs another raster.
    float PictureRasterHeight(const std::string& path, float drawnHeight) const;
    // An off-screen image to draw into (a camera's close-up shown in the UI), cleared to transparent.
    TexturePtr CreateTarget(int width, int height);
    // Where draws go: a target made by CreateTarget, or null for the frame. Resets clipping.
    bool SetTarget(const TexturePtr& target);
    // Every pixel of where draws go now becomes transparent, as in a new target.
    void ClearTarget();

    // --- drawing (logical pixels) ----------------------------------------------------------
    // The texture's drawn size, centred on the local origin, placed by xf (flips and zero scale included).
    void DrawTexture(const TexturePtr& texture, const Affine2& xf, Color tint = Color::White());
    void DrawTexture(const TexturePtr& texture, const Rect& dst, Color tint = Color::White());
    void DrawSliced(const TexturePtr& texture, const Affine2& xf, Vec2 size, SliceBorders borders,
                    Color tint = Color::White());
    void DrawSliced(const TexturePtr& texture, const Rect& dst, SliceBorders borders, Color tint = Color::White());
    // The sprite's silhouette in `color`, ringed outlinePx around it; draw the sprite after it.
    void DrawOutline(const TexturePtr& texture, const Affine2& xf, float outlinePx, Color color);
    void DrawPolyline(std::span<const Vec2> points, float width, Color start, Color end);
    void DrawPolygon(std::span<const Vec2> points, Color color);
    void DrawCircle(Vec2 center, float radius, Color color);
    void DrawRect(const Rect& r, Color color);
    void DrawRoundedRect(const Rect& r, float radius, Color color);
    // An image (or a plain colour when texture is null) showing `amount` (0..1) of itself.
    void DrawImageFilled(const TexturePtr& texture, const Rect& r, Color color, FillMethod method, float amount);
    void DrawMesh(const Mesh& mesh, const TexturePtr& texture = nullptr);

    // Nested clips intersect; pop restores the one before.
    void PushClip(const Rect& r);
    void PopClip();

    // --- text ----------------------------------------------------------------------------
    FontRegistry& Fonts() { return *fonts; }
    TextCache& Texts() { return *texts; }
    // The size of the laid-out label (wrapWidth is used when style.wrap is on).
    Vec2 MeasureText(std::string_view text, const TextStyle& style, float wrapWidth = 0,
                     std::span<const TexturePtr> sprites = {});
    // Aligned inside box (wrapped at its width when style.wrap is on; otherwise long text
    // overflows it, clip if that matters); sprites are the pictures <sprite=N> refers to.
    void DrawText(std::string_view text, const TextStyle& style, const Rect& box,
                  std::span<const TexturePtr> sprites = {});
    // The same with the box in a local frame placed by xf (world-space labels).
    void DrawText(std::string_view text, const TextStyle& style, const Affine2& xf, const Rect& box,
                  std::span<const TexturePtr> sprites = {});

    // Draw calls and vertices sent since BeginFrame.
    int DrawCalls() const { return drawCalls; }
    int Vertices() const { return vertexCount; }
    TextureCache& Textures() { return *textures; }

private:
    RenderDevice() = default;
    bool Init(int width, int height);
    static SDL_Renderer* WindowRenderer(SDL_Window* window);
    bool MakeCanvas();
    SDL_Texture* NewCanvas(int w, int h);
    int MaxTextureSize() const;
    void LeaveSoftwareStart();
    SDL_Texture* NewTexture(SDL_Surface* pixels);
    SDL_Texture* NewTarget(int width, int height); // cleared to transparent
    TexturePtr MakeTexture(SDL_Surface* surface, Vec2 size, TextureKind kind, const std::string& source);
    TexturePtr Track(TexturePtr t);
    bool SelectFrame();
    void ApplyRenderScale();
    void UseFrameScale();
    void ApplyClip();
    // --- the recorded frame --------------------------------------------------------------
    struct Op {
        enum Kind : uint8_t { Clear, Target, Clip, Geometry } kind = Clear;
        bool clipped = false;
        SDL_Texture* handle = nullptr; // the texture drawn, or the target (null: the frame)
        uint64_t serial = 0;
        int x = 0, y = 0, w = 0, h = 0; // the clip
        uint32_t color = 0;             // the clear colour, RGBA
        int vertex = 0, vertexCount = 0, index = 0, indexCount = 0;
        bool operator==(const Op&) const = default;
    };
    struct Recording {
        std::vector<Op> ops;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        void Clear() { ops.clear(); vertices.clear(); indices.clear(); }
        bool SameAs(const Recording& o) const;
    };
    void Record(Op op, const TexturePtr& keep);
    void Play();  // plays what was recorded since the last Play
    // Where this frame's recording differs from the last one drawn, as a box of the canvas in
    // logical pixels and the off-screen targets whose drawing changed; false when the two differ
    // in their structure (another op list, target or clip) and the whole frame must be played.
    bool ChangedRegion(SDL_Rect& box, std::vector<SDL_Texture*>& targets) const;
    // Plays the recording only inside box on the canvas (the rest of the canvas already shows
    // it) and only into the changed targets.
    void PlayRegion(const SDL_Rect& box, const std::vector<SDL_Texture*>& targets);
    bool SelectFrameNow();
    void PlayEarly();     // before pixels are read back: the frame so far goes to SDL
    void RestoreState();  // SDL's target and clip back to the recorded ones after a read
    static SDL_Rect ClipRect(const Rect& clip);
    std::span<const Vec2> SpriteSizes(std::span<const TexturePtr> sprites);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;      // headless canvas
    SDL_Texture* frame = nullptr;        // windowed canvas
    int logicalW = 0, logicalH = 0;
    int frameW = 0, frameH = 0;
    float frameScale = 1.0f;
    bool ttfStarted = false;
    bool videoStarted = false;
    bool ownWindow = false;          // the X11 quick-start window (X11StartWindow)
    bool startingInSoftware = false; // until the first frame is on screen

    std::unique_ptr<FontRegistry> fonts;
    std::unique_ptr<TextCache> texts;
    std::unique_ptr<TextureCache> textures;
    std::vector<std::weak_ptr<Texture>> live;
    TexturePtr currentTarget;
    std::vector<Rect> clips;
    Mesh scratch;
    std::vector<Vec2> spriteSizes;
    int drawCalls = 0, vertexCount = 0;
    Recording recording, lastDrawn;
    std::vector<TexturePtr> keepAlive; // textures named by the recording, until it is played
    size_t played = 0;                 // ops of the recording already sent to SDL
    bool playedEarly = false;          // pixels were read in the middle of the frame
    bool drawOnlyChanges = false, redrawNext = false, haveLastDrawn = false;
    int64_t framesPresented = 0, framesSkipped = 0, framesPartial = 0, framesInPart = 0;
    std::unique_ptr<WindowPresenter> presenter; // the window's
    std::vector<SDL_Texture*> changedTargets; // scratch of ChangedRegion
};

} // namespace zv
