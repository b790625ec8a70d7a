// The level outcome (WinLoseController), the close-up cameras (EndCam) and the play cameras
// (CameraShake).
#include "engine/audio/AudioSourceComponent.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Assets.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "engine/render/scene/Camera.h"
#include "engine/store/Prefs.h"
#include "game/GameTypes.h"
#include "game/audio/SoundManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelMap.h"
#include "game/gameplay/CameraShake.h"
#include "game/gameplay/EndCam.h"
#include "game/gameplay/WinLoseController.h"
#include "tests/engine/store/LogCapture.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Each frame moves the virtual clock on by this much, so a wait can end up to one frame late. The
// timing checks below use it as their tolerance.
constexpr float kFrame = 0.02f;

// Notes when the outcome reaches the level map.
class RecordingMap : public LevelMap {
public:
    // World times in seconds. They stay at -1 until the call arrives, so an outcome that never
    // reaches the map fails the time comparisons.
    double finishedAt = -1, lostAt = -1;
    // Neither override calls the base class, so the map's own ending does not run and only the
    // time is kept.
    void Finish() override { finishedAt = GetWorld().time.time; }
    void Lose() override { lostAt = GetWorld().time.time; }
};

struct Stage : ::testing::Test {
    AudioSubsystem audio;
    std::unique_ptr<World> world;
    Camera* main = nullptr;
    RecordingMap* map = nullptr;
    EndCam* end = nullptr;
    WinLoseController* outcome = nullptr;

    void SetUp() override {
        // Clears any device left installed before the silent one goes in; the world and its sounds
        // are built after this.
        AudioDevice::ShutDown();
        AudioDevice::Install(std::make_unique<SilentAudio>());
        Prefs::Set(PrefsStore::OpenInMemory());
        Assets::SetRoot(std::string(ZAVUZ_SOURCE_DIR) + "/assets");
        RegisterAllTypes();
        world = std::make_unique<World>(std::make_unique<VirtualFrameClock>(kFrame));
        world->AddSubsystem(&audio);
        Object* cam = world->CreateObject("Main Camera");
        cam->SetPosition({0, 0, -10});
        main = cam->AddComponent<Camera>();
        // The size has to be set before the EndCam prefab is instantiated, because the close-up
        // sizes are derived from it.
        main->size = 9.6f;
        main->isMain = true;
        Assets::Instantiate(Assets::LoadTemplate("prefabs/SoundManager"));
        auto* manager = world->CreateObject("LevelManager")->AddComponent<LevelManager>();
        world->CreateObject("GameController")->AddComponent<GameController>()->levelManager = Ref<LevelManager>(manager);
        map = world->CreateObject("Level 1", manager->GetObject())->AddComponent<RecordingMap>();
        // The recording map takes the place of the level being played, which is how the outcome's
        // Finish and Lose calls end up in it.
        manager->selectedLevelMap = Ref<LevelMap>(map);
        const Object* prefab = Assets::LoadTemplate("prefabs/EndCam");
        ASSERT_NE(prefab, nullptr);
        end = Assets::Instantiate(prefab)->GetComponent<EndCam>();
        Object* o = world->CreateObject("Outcome");
        // Off the origin on both axes, so a camera aimed here cannot be mistaken for one that was
        // never moved.
        o->SetPosition({1.5f, -2, 0});
        outcome = o->AddComponent<WinLoseController>();
        world->RunFrames(1);
    }
    void TearDown() override {
        // The world goes first, while the audio device and the preferences its components may use
        // still exist.
        world.reset();
        AudioDevice::ShutDown();
        Prefs::Set(nullptr);
    }
    // Frames until `t` seconds after `from`.
    void RunUntil(double from, double t) {
        while (world->time.time < from + t - 1e-6) world->RunFrames(1);
    }
};

struct Delays {
    float actionWin, win, lose;
};
struct OutcomeWaits : Stage, ::testing::WithParamInterface<Delays> {};

// Runs both outcomes side by side from the same t0. With {0.2, 1, 1} the win action comes at about
// 0.2 s and Finish at 1.2 s, while the lose action comes at 0.5 s and Lose at 1.5 s.
TEST_P(OutcomeWaits, TheWinWaitsItsOwnDelaysTheLoseAlwaysHalfASecondFirst) {
    auto [actionWin, win, lose] = GetParam();
    outcome->delayActionwin = actionWin;
    outcome->delayWin = win;
    outcome->delayLose = lose;
    double pre = -1, winAction = -1, loseAction = -1;
    outcome->preWinACtion.AddListener([&] { pre = world->time.time; });
    outcome->winAction.AddListener([&] { winAction = world->time.time; });
    outcome->LoseAction.AddListener([&] { loseAction = world->time.time; });
    // A loop has to be playing first, or the last check would pass without the outcome stopping
    // anything.
    SoundManager::Instance()->playLoopSFX(AudioAssets::Load("audio/theme.ogg"), 1);

    double t0 = world->time.time;
    outcome->OnWin();
    outcome->OnLose(); // nothing keeps both from running
    // No frame has run since t0, so an equal time means the listener was called inside OnWin
    // itself.
    EXPECT_EQ(pre, t0) << "at once";
    // The extra second also covers the fixed half second of the lose: with all delays at 0, Lose
    // is due at 0.5 s and the run lasts 1 s.
    world->RunFor(actionWin + win + lose + 1.0);
    // A wait resumes in the first frame at or after its time.
    EXPECT_NEAR(winAction - t0, actionWin, kFrame + 1e-6);
    // Measured from the action and not from t0, so the lateness of the first wait does not add to
    // that of the second.
    EXPECT_NEAR(map->finishedAt - winAction, win, kFrame + 1e-6);
    EXPECT_NEAR(loseAction - t0, 0.5, kFrame + 1e-6);
    EXPECT_NEAR(map->lostAt - loseAction, lose, kFrame + 1e-6);
    EXPECT_FALSE(SoundManager::Instance()->LoopPlayer->IsPlaying()) << "looping sounds stop with the outcome";
}

INSTANTIATE_TEST_SUITE_P(Delays, OutcomeWaits,
                         ::testing::Values(Delays{0, 0, 0}, Delays{0.2f, 1, 1}, Delays{1, 0.3f, 2}));

TEST_F(Stage, TheCloseUpSizesComeFromThePictureAndTheMainCamera) {
    // RawIMG 720x560 on a 1080x1920 canvas, main camera size 9.6.
    float base = 560.0f / 1920.0f * 9.6f * 1.3f;
    // 560 / 1920 x 9.6 x 1.3 = 3.64, the same for both close-ups.
    EXPECT_FLOAT_EQ(end->oldCam, base);
    EXPECT_FLOAT_EQ(end->oldCam2, base);
    EXPECT_FLOAT_EQ(end->cam->Aspect(), 720.0f / 560.0f);
    EXPECT_FLOAT_EQ(end->cam2->Aspect(), 720.0f / 560.0f);
    EXPECT_EQ(EndCam::instance(), end);
}

struct AimCase {
    bool win;
    bool picture;
};
struct Aim : Stage, ::testing::WithParamInterface<AimCase> {};

TEST_P(Aim, TheOutcomeAimsItsCloseUpAtItselfAndShowsItsPictureOnlyWhenItHasOne) {
    auto [win, picture] = GetParam();
    outcome->ZoomCamScale = 0.5f;
    if (picture) (win ? outcome->winIMG : outcome->loseIMG) = Sprite(win ? "sprites/ui/win.svg" : "sprites/ui/lose.svg");
    Image* over = win ? end->winScene.Get() : end->LoseScene.Get();
    Camera* cam = win ? end->cam.Get() : end->cam2.Get();
    Object* frame = over->Obj().Parent()->Parent();
    // Shrunk to nothing beforehand, so finding it at full scale afterwards proves that the outcome
    // reset it.
    frame->SetLocalScale({0, 0, 0});
    win ? outcome->OnWin() : outcome->OnLose();
    // The camera takes x and y from the outcome but stands at z -10, not at the outcome's own
    // depth of 0.
    EXPECT_EQ(cam->Obj().Position(), (Vec3{1.5f, -2, -10}));
    // The scale multiplies the size worked out at the start: 3.64 x 0.5 = 1.82. The lose camera
    // can be held to oldCam too, because oldCam2 has the same value.
    EXPECT_FLOAT_EQ(cam->OrthographicSize(), end->oldCam * 0.5f);
    EXPECT_TRUE(cam->Component::Enabled()) << "switched on when aimed";
    EXPECT_EQ(frame->LocalScale(), Vec3::One());
    EXPECT_EQ(over->Obj().ActiveSelf(), picture);
    if (picture) {
        EXPECT_EQ(over->sprite, win ? "sprites/ui/win.svg" : "sprites/ui/lose.svg");
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, Aim,
                         ::testing::Values(AimCase{true, true}, AimCase{true, false}, AimCase{false, true}));

TEST_F(Stage, AZoomInWithNoTargetOnlyHidesThePictureAndResetsTheFrame) {
    Vec3 camAt = end->cam->Obj().Position();
    float size = end->cam->OrthographicSize();
    // The picture is shown and the frame shrunk first, so both resets are visible even though the
    // call passes a sprite.
    end->winScene->Obj().SetActive(true);
    Object* frame = end->winScene->Obj().Parent()->Parent();
    frame->SetLocalScale({0.2f, 0.2f, 1});
    end->ZoomIn(nullptr, 1, Sprite("sprites/ui/win.svg"));
    EXPECT_FALSE(end->winScene->Obj().ActiveSelf());
    EXPECT_EQ(frame->LocalScale(), Vec3::One());
    EXPECT_EQ(end->cam->Obj().Position(), camAt);
    EXPECT_EQ(end->cam->OrthographicSize(), size);
}

struct ShapeCase {
    float aspect;
    const char* label;
    float size;
};
struct ScreenShape : Stage, ::testing::WithParamInterface<ShapeCase> {};

// The table's rows, with sizes scaled from a framing of 5 to ours of 9.6 on 9:16. Between two named
// shapes a row's size grows just enough to keep the level's sides in view.
TEST_P(ScreenShape, SetSizePicksTheFirstRowTheAspectFitsAndShowsTheWholeLevel) {
    // Must come before CameraShake is added: the size is checked right after AddComponent, with no
    // frame in between. The log capture has to be in place by then for the same reason.
    main->aspect = GetParam().aspect;
    test::LogCapture log;
    auto* shake = world->CreateObject("Cameras")->AddComponent<CameraShake>();
    EXPECT_NEAR(shake->defaultSize, GetParam().size, 1e-3f);
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].second, "aspect " + ToText(GetParam().aspect));
    EXPECT_EQ(log.lines[1].second, GetParam().label);
    // The level is framed 10.8 wide and 19.2 high.
    EXPECT_GE(shake->defaultSize, 9.6f - 1e-4f);
    // Size is half the height in view, so size x aspect is half the width and must reach 5.4. At
    // 0.49 the 9:18 row's 10.944 would give only 5.36, so the size grows to 5.4 / 0.49 = 11.02.
    EXPECT_GE(shake->defaultSize * GetParam().aspect, 5.4f - 1e-3f);
}

// Several aspects sit just above the exact ratio, such as 0.451 for 9:20 and 0.563 for 9:16, and
// still have to get that row.
INSTANTIATE_TEST_SUITE_P(Aspects, ScreenShape,
                         ::testing::Values(ShapeCase{0.44f, "9:20", 12.288f}, ShapeCase{0.451f, "9:20", 12.288f},
                                           ShapeCase{0.46f, "9:19", 11.904f}, ShapeCase{0.474f, "9:19", 11.904f},
                                           ShapeCase{0.49f, "9:18", 5.4f / 0.49f}, ShapeCase{0.5f, "9:18", 10.944f},
                                           ShapeCase{0.52f, "9:16", 5.4f / 0.52f},
                                           ShapeCase{0.5625f, "9:16", 9.6f}, ShapeCase{0.563f, "9:16", 9.6f},
                                           ShapeCase{0.6f, "3:4", 11.52f}, ShapeCase{0.75f, "3:4", 11.52f}));

struct PlayCameras : Stage {
    CameraShake* shake = nullptr;
    void SetUp() override {
        Stage::SetUp();
        Object* rig = world->CreateObject("Cameras");
        // The zooms move the rig, and the camera goes along as its child; a shake moves the camera
        // within the rig.
        main->Obj().SetParent(rig, true);
        shake = rig->AddComponent<CameraShake>();
        shake->cams = {Ref<Object>(&main->Obj())};
        world->RunFrames(1);
    }
};

TEST_F(PlayCameras, AZoomInThenOutLandsExactlyOnItsGoalsAndTheStartingSize) {
    // Changed after CameraShake took its default, so the 5 expected below can only come from
    // ZoomIn reading the size again.
    main->size = 5;
    shake->ZoomIn({2, 1, 0}, 3.5f);
    world->RunFor(5);
    EXPECT_EQ(shake->Obj().Position(), (Vec3{2, 1, 0}));
    // The size may end a little under its goal, whereas the position has to match exactly.
    EXPECT_LE(main->size, 3.5f);
    EXPECT_EQ(shake->defaultSize, 5) << "the size the zoom started from";
    shake->ZoomOut();
    world->RunFor(5);
    EXPECT_EQ(shake->Obj().Position(), Vec3{});
    EXPECT_EQ(main->size, 5);
}

TEST_F(PlayCameras, AZoomOutFromALargerSizeEndsExactlyAtTheDefault) {
    // Set by hand because no ZoomIn comes before to record it. The size then has to shrink from
    // 7.3 to 5, the opposite way to a usual zoom out.
    shake->defaultSize = 5;
    main->size = 7.3f;
    shake->Obj().SetPosition({0.5f, 0, 0});
    shake->ZoomOut();
    world->RunFor(3);
    EXPECT_EQ(main->size, 5);
    EXPECT_EQ(shake->Obj().Position(), Vec3{});
}

TEST_F(PlayCameras, RestoreStopsAZoomAndPutsEverythingBack) {
    float start = main->size;
    shake->ZoomIn({3, 3, 0}, 1);
    world->RunFrames(10);
    // Makes sure the zoom is under way after 0.2 s; otherwise Restore would have nothing to undo.
    ASSERT_LT(main->size, start);
    shake->Restore();
    // A zoom still running would pull the camera away again during these frames.
    world->RunFrames(10);
    EXPECT_EQ(shake->Obj().Position(), Vec3{}) << "the zoom no longer runs";
    EXPECT_EQ(main->size, start) << "the zoom took its starting size as the default";
}

TEST_F(PlayCameras, AShakeMovesTheCamerasWhileItLastsThenEasesThemBack) {
    Vec3 rest = main->Obj().LocalPosition();
    shake->Shake(0.3f, 0.1f);
    EXPECT_TRUE(shake->isShaking());
    // 0.06 s in, early enough to catch the camera off its rest position. The full second further
    // down leaves time for the shake to end and the camera to ease back.
    world->RunFrames(3);
    EXPECT_NE(main->Obj().LocalPosition(), rest);
    world->RunFor(1);
    EXPECT_FALSE(shake->isShaking());
    EXPECT_NEAR(main->Obj().LocalPosition().x, rest.x, 1e-4f);
    EXPECT_NEAR(main->Obj().LocalPosition().y, rest.y, 1e-4f);
}

} // namespace
