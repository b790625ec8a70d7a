#include "app/App.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/core/Assets.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/ScreenCapture.h"
#include "engine/core/StartTrace.h"
#include "engine/core/World.h"
#include "engine/audio/AudioAssets.h"
#include "engine/net/NetPolicy.h"
#include "engine/net/Network.h"
#include "engine/net/ServiceSettings.h"
#include "engine/notify/ReminderService.h"
#include "engine/os/Clipboard.h"
#include "engine/os/DataFolder.h"
#include "engine/os/DeviceClock.h"
#include "engine/os/ShiftedDeviceClock.h"
#include "engine/os/SystemDeviceClock.h"
#include "engine/os/UrlOpener.h"
#include "engine/os/VirtualDeviceClock.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RasterDiskCache.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/script/PressTargets.h"
#include "engine/script/TouchScript.h"
#include "engine/store/AnalyticsQueue.h"
#include "engine/store/Prefs.h"
#include "engine/ui/RenderUiPainter.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/bot/BotDriver.h"
#include "game/flow/LaunchOptions.h"
#include "game/services/RemoteSettings.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

using namespace zv;

struct App::Impl {
    CommandLine options;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<World> world;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<RenderUiPainter> uiPainter;
    UiSystem ui;
    AudioSubsystem audio;
    TouchScript script;
    bool quit = false;
    Uint32 pictureReadyEvent = Uint32(-1); // a picture rasterised on the worker is ready

    int Fail(const std::string& message) {
        std::fprintf(stderr, "zavuz: %s\n", message.c_str());
        Log::Error(message);
        return 1;
    }

    void PumpEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: quit = true; break;
            // With a logical size set, SDL reports mouse positions in logical pixels already.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    Input::PushPointer(0, PointerEvent::Down, {float(e.button.x), float(e.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    Input::PushPointer(0, PointerEvent::Up, {float(e.button.x), float(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::PushPointer(0, PointerEvent::Move, {float(e.motion.x), float(e.motion.y)});
                break;
            // Touches come normalised to the window; the mouse events SDL synthesises from them are
            // skipped above, so one finger never counts twice.
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                Vec2 p = device->WindowToLogical(e.tfinger.x * float(WindowWidth()), e.tfinger.y * float(WindowHeight()));
                PointerEvent kind = e.type == SDL_FINGERDOWN ? PointerEvent::Down
                                    : e.type == SDL_FINGERUP ? PointerEvent::Up
                                                             : PointerEvent::Move;
                Input::PushPointer(int(e.tfinger.fingerId), kind, p);
                break;
            }
            case SDL_KEYDOWN:
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    Input::PushBackKey();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) world->SetAppPaused(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) world->SetAppPaused(false);
                // The window's pixels may be gone or stretched: show the frame again.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                    device->RedrawNextFrame();
                break;
            case SDL_APP_WILLENTERBACKGROUND: world->SetAppPaused(true); break;
            case SDL_APP_DIDENTERFOREGROUND:
                world->SetAppPaused(false);
                device->RedrawNextFrame();
                break;
            case SDL_APP_LOWMEMORY:
                // Pictures and sounds nothing holds go; what is on screen stays.
                device->Textures().DropUnused();
                AudioAssets::Cache().DropUnused();
                world->LowMemory();
                break;
            default:
                if (pictureReadyEvent != Uint32(-1) && e.type == pictureReadyEvent) device->RedrawNextFrame();
                break;
            }
        }
    }

    // Once a second: due reminders go out while the app is in the background, and the reminders
    // the player opened are collected for the game.
    double nextReminderPoll = 0;
    void PollReminders() {
        ReminderService* service = ReminderService::Current();
        if (!service || Time::UnscaledSinceStart() < nextReminderPoll) return;
        nextReminderPoll = Time::UnscaledSinceStart() + 1.0;
        service->Poll(DeviceClock::Now().Format(), world->AppPaused());
    }

    int WindowWidth() const { return int(device->WindowSize().x); }
    int WindowHeight() const { return int(device->WindowSize().y); }
};

// --export-analytics: the queue's unexported rows as JSON lines, marked in the same transaction.
// Nothing else of the game starts, and a queue that is not there is not created.
static int ExportAnalytics(const std::string& dataDir, const std::string& file) {
    std::string queuePath = dataDir + "/analytics.db", err;
    if (!std::filesystem::exists(queuePath)) {
        std::fprintf(stderr, "zavuz: there is no analytics queue in %s\n", dataDir.c_str());
        return 1;
    }
    auto queue = AnalyticsQueue::Open(queuePath, &err);
    if (!queue) {
        std::fprintf(stderr, "zavuz: the analytics queue cannot be opened: %s\n", err.c_str());
        return 1;
    }
    int n = queue->ExportTo(file, &err);
    if (n < 0) {
        std::fprintf(stderr, "zavuz: nothing exported: %s\n", err.c_str());
        return 1;
    }
    std::printf("exported %d analytics event%s to %s\n", n, n == 1 ? "" : "s", file.c_str());
    return 0;
}

App::App(const CommandLine& options) : impl_(std::make_unique<Impl>()) { impl_->options = options; }

App::~App() {
    zv::TextureCache::SetDiskCache(nullptr); // the rasters still to be written reach the disk
    zv::ScreenCapture::SetHandler(nullptr);
    zv::UiPainter::SetActive(nullptr);
    if (impl_->world) impl_->world->Scenes().UnloadAll();
    impl_->render.reset();
    impl_->world.reset();
    impl_->device.reset();
    AudioDevice::ShutDown();
}

int App::Run() {
    Impl& m = *impl_;
    const CommandLine& o = m.options;

    // The data folder comes first: the log file and the player record live there.
    std::string dataDir = o.dataDir.empty() ? DataFolder::Default() : o.dataDir, err;
    if (!o.exportAnalytics.empty()) return ExportAnalytics(dataDir, o.exportAnalytics);
    if (!DataFolder::Prepare(dataDir, err)) return m.Fail(err);
    DataFolder::Set(dataDir);
    Log::OpenFile(DataFolder::Path("zavuz.log"));
    Log::Info("zavuz: data folder " + dataDir);
    auto store = PrefsStore::Open(DataFolder::Path("player.db"), &err);
    if (!store) return m.Fail("the player record cannot be opened: " + err);
    Prefs::Set(std::move(store));
    StartTrace::Mark("player record open");
    // Reminders: kept beside the record, posted to the desktop's notification service (headless
    // runs only log them).
    if (auto reminders = ReminderStore::Open(DataFolder::Path("notifications.db"), &err)) {
        std::shared_ptr<NotificationPoster> poster;
        if (o.headless) poster = std::make_shared<LogNotificationPoster>();
        else poster = std::make_shared<DBusNotificationPoster>();
        ReminderService::SetCurrent(std::make_unique<ReminderService>(std::move(reminders), poster));
        ReminderService::Current()->SetLaunchId(o.notification);
    } else {
        Log::Error("zavuz: reminders are off this run: " + err);
    }
    Clipboard::Set(o.headless ? std::shared_ptr<IClipboard>(std::make_shared<HeadlessClipboard>())
                              : std::shared_ptr<IClipboard>(std::make_shared<SdlClipboard>()));

    char* base = SDL_GetBasePath();
    std::string exe = base ? std::string(base) + "zavuz" : "";
    SDL_free(base);
    if (!Assets::FindRoot(exe)) return m.Fail("the game's assets folder was not found (set ZAVUZ_ASSETS)");

    // Services: the shipped settings with the player's own file over them, and the outbound rule
    // before anything can open a socket.
    ServiceSettings::SetCurrent(ServiceSettings::Load(Assets::FilePath("services/services"), DataFolder::Path("services.json")));
    // Analytics, remote configuration and sharing read their part of the same settings.
    RemoteSettings::Current() = RemoteSettings::FromServices(ServiceSettings::Current());
    {
        const ServiceSettings& ss = ServiceSettings::Current();
        Outbound outbound = Outbound::LoopbackOnly;
        std::string text = ss.String("outbound", "loopback-only");
        if (!NetPolicy::Parse(text, outbound)) Log::Warning("services: outbound \"" + text + "\" is not loopback-only or any; loopback-only it is");
        NetPolicy::Set(outbound);
        std::string reach = ss.String("reachability", "system");
        if (reach == "online" || reach == "offline") Network::SetReachability(std::make_shared<FixedReachability>(reach == "online"));
        else if (reach != "system") Log::Warning("services: reachability \"" + reach + "\" is not system, online or offline; system it is");
        // Headless runs never open a browser: they log what would have opened.
        if (o.headless) UrlOpener::Set(std::make_shared<HeadlessUrlOpener>());
        else UrlOpener::Set(std::make_shared<SdlUrlOpener>());
    }

    auto& launch = LaunchOptions::Current();
    launch.headless = o.headless;
    launch.dataDir = dataDir;
    launch.mode = o.mode;
    launch.level = o.level;
    launch.levelsFrom = o.levelsFrom;
    launch.levelsTo = o.levelsTo;
    launch.adsState = o.adsState;
    launch.bot = o.bot;
    launch.shareOnStart = o.share;
    launch.writeSolutions = o.writeSolutions;
    launch.scriptFile = o.script;
    launch.scene = o.scene;

    if (!o.script.empty()) {
        if (!m.script.Load(o.script, &err)) return m.Fail("bad script: " + err);
        m.script.SetTimeBase(o.scriptRunTime ? ScriptTimeBase::Run : ScriptTimeBase::Level);
        TouchScript::Active() = &m.script;
    }
    // The device clock. Headless it follows the virtual time from the launch's wall time (or
    // --clock), so day-long rules play in milliseconds and the same way every run; in the window
    // it is the real clock, moved to --clock when given.
    std::optional<DateTime> clockStart = o.clock ? DateTime::Parse(*o.clock) : std::nullopt;
    if (o.headless)
        DeviceClock::Set(std::make_shared<VirtualDeviceClock>(clockStart.value_or(SystemDeviceClock().Now()),
                                                              [] { return Time::UnscaledSinceStart(); }));
    else if (clockStart)
        DeviceClock::Set(std::make_shared<ShiftedDeviceClock>(std::make_shared<SystemDeviceClock>(), *clockStart));
    else // the real clock, which a script's clock line can still move
        DeviceClock::Set(std::make_shared<ShiftedDeviceClock>(std::make_shared<SystemDeviceClock>()));
    if (clockStart) Log::Info("zavuz: the device clock starts at " + clockStart->Format());

    if (o.headless) {
        m.device = RenderDevice::CreateHeadless(1080, 1920);
        m.world = std::make_unique<World>(std::make_unique<VirtualFrameClock>());
    } else {
        m.device = RenderDevice::CreateWindowed("Zavuz", 1080, 1920);
        m.world = std::make_unique<World>(std::make_unique<RealFrameClock>());
    }
    if (!m.device) return m.Fail("no display could be opened (try --headless)");
    StartTrace::Mark(o.headless ? "canvas ready" : "window open");
    if (!m.device->Fonts().LoadFile(Assets::FilePath("fonts/fonts")))
        Log::Error("the font list assets/fonts/fonts.json could not be read; labels use the built-in fallback");
    StartTrace::Mark("fonts listed");
    AudioDevice::Install(AudioDevice::Create(o.headless));
    StartTrace::Mark("audio device open");
    m.world->AddSubsystem(&m.audio);
    // HTTP transfers advance once a frame; on the virtual clock a frame waits up to its own length
    // for the network while a transfer is in flight, so probe time limits read the same as in the window.
    m.world->AddSubsystem(std::make_unique<NetSubsystem>(o.headless ? 1.0 / 60.0 : 0.0));
    m.render = std::make_unique<RenderSystem>(*m.world, *m.device);
    m.render->SetDrawEveryFrame(!o.headless);
    // The window draws a frame only when it differs from the one on screen (a still menu costs
    // next to nothing); headless runs draw only for a capture anyway.
    m.device->SetDrawOnlyChanges(!o.headless);
    // Large pictures are rasterised on a worker in the window, so no frame waits for one (the
    // boot screen's background among them); each one ready wakes the loop to show it. Headless
    // runs make every picture when asked, so they repeat exactly.
    if (!o.headless) {
        static const Uint32 pictureReady = SDL_RegisterEvents(1);
        m.pictureReadyEvent = pictureReady;
        m.device->Textures().SetBackgroundRaster(true);
        // And every SVG raster is kept in the data folder for the next start, whose boot screen
        // then needs no rasterising at all.
        TextureCache::SetDiskCache(std::make_shared<RasterDiskCache>(DataFolder::Path("raster-cache")));
        m.device->Textures().SetOnReady([] {
            SDL_Event e{};
            e.type = pictureReady;
            SDL_PushEvent(&e);
        });
    }
    // Physics: pointer probes see the world through the main camera.
    PhysicsWorld& physics = EnsurePhysics(*m.world);
    physics.SetScreenToWorld([](Vec2 screen) {
        Camera* cam = Camera::Main();
        return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}).xy() : screen;
    });
    // The UI: events after the frame calls, layout every frame, painted over the world.
    m.world->AddSubsystem(&m.ui);
    m.ui.SetPaintInRender(false);
    m.uiPainter = std::make_unique<RenderUiPainter>(*m.device, Assets::Root());
    UiPainter::SetActive(m.uiPainter.get());
    m.render->SetOverlay([&m](RenderDevice&) { UiSystem::PaintAll(*m.uiPainter); });
    ScreenCapture::SetHandler([&m](const std::string& path) { m.render->RequestCapture(path); });
    RegisterAllTypes();

    bool loaded = o.scene.empty() ? m.world->Scenes().Load(0) : m.world->Scenes().LoadByName(o.scene);
    if (!loaded) return m.Fail("the first scene could not be loaded (see the log: " + DataFolder::Path("zavuz.log") + ")");
    if (o.bot) {
        // The bot's lines are the run's output; the game's own log goes to the log file.
        Log::SetEchoInfo(false);
        BotRunOptions bot;
        bot.mode = static_cast<GameMode>(o.mode.value_or(0));
        bot.from = o.levelsFrom.value_or(o.level.value_or(1));
        bot.to = o.allLevels ? 0 : o.levelsTo.value_or(bot.from);
        bot.allModes = o.allLevels && !o.mode;
        bot.straightOnly = o.straight;
        bot.solutionsDir = o.writeSolutions;
        BotDriver::Start(*m.world, bot);
    }

    // --seconds and the script count unscaled time, so both go on while a dialog holds the time
    // scale at 0. A headless run without --seconds stops after ten minutes rather than never.
    double stopAt = o.seconds ? *o.seconds : (o.headless && !o.bot ? 600 : 1e18);
    bool firstFrameLogged = false;
    // The window's frames come at most kWindowFrameRate a second. Between them the loop sleeps in
    // SDL's event wait, taking in input as it comes, so a screen that draws nothing costs next to
    // nothing. Headless frames run back to back on the virtual clock.
    constexpr double kWindowFrameRate = 60;
    // The first frame (the boot screen) runs at once; the pace starts after it.
    Uint64 frameStart = SDL_GetPerformanceCounter() - Uint64(SDL_GetPerformanceFrequency());
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    while (!m.quit && !m.world->QuitRequested()) {
        if (!o.headless) {
            const Uint64 deadline = frameStart + Uint64(ticksPerSecond / kWindowFrameRate);
            for (;;) {
                m.PumpEvents();
                Uint64 now = SDL_GetPerformanceCounter();
                if (m.quit || now >= deadline) break;
                int ms = int(std::ceil(double(deadline - now) * 1000.0 / ticksPerSecond));
                SDL_WaitEventTimeout(nullptr, std::max(1, ms));
            }
            frameStart = SDL_GetPerformanceCounter();
        }
        if (TouchScript* s = TouchScript::Active()) s->FeedAt(Time::UnscaledSinceStart());
        // In the background the window has nothing to draw: wait for the way back.
        if (!o.headless && m.world->AppPaused()) SDL_WaitEventTimeout(nullptr, 100);
        m.world->Frame();
        m.PollReminders();
        // The first frame: in the window the first one on screen, headless the first one run.
        if (!firstFrameLogged && (o.headless ? Time::FrameCount() >= 1 : m.device->FramesPresented() >= 1)) {
            firstFrameLogged = true;
            StartTrace::Mark(o.headless ? "first frame" : "boot frame presented");
            char note[160];
            std::snprintf(note, sizeof note, "zavuz: first frame after %d ms (the process started at %.3f s of the system clock)",
                          int(StartTrace::MillisecondsSinceStart()), StartTrace::StartedAtUnixMilliseconds() / 1000.0);
            Log::Info(note);
        }
        if (Time::UnscaledSinceStart() + 1e-9 >= stopAt) {
            if (!o.seconds) Log::Warning("zavuz: stopped after " + std::to_string(int(stopAt)) + " s without --seconds");
            break;
        }
    }
    if (const TouchScript::Event* left = m.script.Next()) {
        char note[160];
        std::snprintf(note, sizeof note, "script: the run ended at %.3f s with line %d (%s at %.3f s of the script) still to come",
                      Time::UnscaledSinceStart(), left->line, TouchScript::KindName(left->kind), left->time);
        Log::Info(note);
    }
    if (!o.headless)
        Log::Info("zavuz: " + std::to_string(m.device->FramesPresented()) + " frames drawn, " +
                  std::to_string(m.device->FramesSkipped()) + " unchanged frames not drawn");
    if (o.listUi) std::fputs(PressTargets::Describe(PressTargets::List()).c_str(), stdout);
    int status = launch.exitStatus;
    // A run whose record writes failed did not keep what was played: say so, and fail a headless run.
    if (Prefs::Get().HasUnsavedChanges() && !Prefs::Get().Flush())
        Log::Error("zavuz: the player record could not be saved; this run's progress is lost when it ends");
    if (int failedCommits = Prefs::Get().FailedCommits(); failedCommits > 0) {
        std::fprintf(stderr, "zavuz: %d write(s) of the player record failed (see %s)\n", failedCommits,
                     DataFolder::Path("zavuz.log").c_str());
        if (o.headless && status == 0) status = 1;
    }
    if (!o.capture.empty()) {
        // A picture still being rasterised in the window is waited for: a capture shows it whole.
        m.device->Textures().FinishPending();
        m.render->RequestCapture(o.capture);
        m.world->Frame();
        if (!m.render->LastCaptureOk()) return m.Fail("the capture could not be written to " + o.capture);
        Log::Info("zavuz: capture written to " + o.capture);
    }
    return status;
}
