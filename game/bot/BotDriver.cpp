#include "game/bot/BotDriver.h"

#include "engine/store/Prefs.h"
#include "game/screens/MessagePanel.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/render/scene/Camera.h"
#include "engine/script/PressTargets.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/services/MasterAdsController.h"
#include "game/services/MasterControl.h"
#include "game/progress/HeartManager.h"
#include "game/progress/PrefInfo.h"
#include "game/flow/LaunchOptions.h"
#include "game/gameplay/HandControll.h"
#include "game/screens/ResultPanel.h"
#include "game/screens/ResultPanelFail.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

using zv::Vec2;

namespace {

// The plans tried in turn: keep well clear of moving hazards first, then time the crossings, then
// squeeze through tighter gaps, then other ways round.
const BotPlanOptions kPlans[] = {
    {0.45f, false, 0}, {0.45f, true, 0}, {0.35f, false, 0}, {0.35f, true, 0},
    {0.45f, false, 1}, {0.45f, true, 1}, {0.3f, true, 0},   {0.55f, false, 0},
};

constexpr float kStuckAfter = 2.0f;     // seconds without getting closer
constexpr float kLongestWait = 12.0f;   // for a timed crossing
constexpr float kLongestAttempt = 45.0f;
constexpr double kLongestAdWait = 20.0;  // unscaled seconds
// The house ad network's close button on a full-screen ad (assets/services/HouseAdView.json).
constexpr const char* kAdCloseButton = "HouseAds/FullScreen/Close";

Vec2 ToScreen(Vec2 world) {
    zv::Camera* cam = zv::Camera::Main();
    Vec2 p = cam ? cam->WorldToScreenPoint({world.x, world.y, 0}).xy() : world;
    return {std::clamp(p.x, 1.0f, 1079.0f), std::clamp(p.y, 1.0f, 1919.0f)};
}

bool Showing(zv::Component* c) { return c && c->GetObject()->ActiveSelf(); }

bool SamePath(const BotPath& a, const BotPath& b) {
    if (a.points.size() != b.points.size() || a.waitHere != b.waitHere) return false;
    for (size_t i = 0; i < a.points.size(); ++i)
        if (Vec2::Distance(a.points[i], b.points[i]) > 0.05f) return false;
    return true;
}

std::string Describe(const BotPath& p) {
    std::string out;
    char buf[48];
    for (size_t i = 0; i < p.points.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%s(%.2f, %.2f)%s", i ? " " : "", double(p.points[i].x), double(p.points[i].y),
                      p.waitHere[i] ? " wait" : "");
        out += buf;
    }
    return out;
}

// What the bot saw, for the log: a level designer reading why a level was not won starts here.
std::string Describe(const BotScene& sc) {
    auto at = [](Vec2 p) { return "(" + zv::ToText(p.x) + ", " + zv::ToText(p.y) + ")"; };
    std::string what = "hand " + at(sc.hand) + ", target " + at(sc.target);
    for (const BotPoly& p : sc.solids) what += "; solid at " + at(p.Center());
    for (const BotHazard& h : sc.hazards)
        what += std::string("; hazard") + (h.catchesArm ? " (catches the arm)" : "") + (h.mover >= 0 ? " moving" : "") +
                " at " + at(h.shape.Center());
    return what;
}

} // namespace

BotDriver* BotDriver::Start(zv::World& world, const BotRunOptions& options) {
    zv::Object* o = world.CreateObject("SolverBot");
    world.DontDestroyOnLoad(o);
    auto* bot = o->AddComponent<BotDriver>();
    bot->options = options;
    return bot;
}

const char* BotDriver::ResultName(Result r) {
    switch (r) {
    case Result::Won: return "won";
    case Result::Lost: return "lost";
    case Result::Stuck: return "stuck";
    case Result::NoPlan: return "not planned";
    }
    return "?";
}

std::string BotDriver::ScriptText(const std::string& title, const std::vector<TouchEvent>& events) {
    std::string out = "# " + title + "\n";
    char line[96];
    for (const TouchEvent& e : events) {
        const char* kind = e.kind == 'd' ? "down" : e.kind == 'u' ? "up" : "move";
        // A quarter frame early, so a replay feeds it before the same frame as the bot did.
        double t = std::max(0.0, e.time - 1.0 / 240.0);
        std::snprintf(line, sizeof line, "%.4f %s %.1f %.1f\n", t, kind, double(e.screen.x), double(e.screen.y));
        out += line;
    }
    return out;
}

void BotDriver::OnFirstFrame() { StartSequence(Run()); }

void BotDriver::Report(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    zv::Log::Info("bot: " + line);
}

void BotDriver::Push(char kind, Vec2 world) {
    Vec2 s = ToScreen(world);
    auto* gc = GameController::Instance();
    events_.push_back({zv::Time::SinceStart() - (gc ? gc->levelStartTime : 0), kind, s});
    zv::PointerEvent e = kind == 'd' ? zv::PointerEvent::Down : kind == 'u' ? zv::PointerEvent::Up : zv::PointerEvent::Move;
    zv::Input::PushPointer(0, e, s);
}

zv::Seq BotDriver::Run() {
    // The boot brings the home screen up first; start from there, as a player would.
    while (!GameController::Instance() || !Controller::Instance()) co_await zv::NextFrame();
    co_await zv::Wait(2.0f);
    const int firstMode = options.allModes ? 0 : int(options.mode), lastMode = options.allModes ? 3 : firstMode;
    for (int m = firstMode; m <= lastMode; ++m) {
        options.mode = static_cast<GameMode>(m);
        Controller* c = Controller::Instance();
        const int to = options.to > 0 ? options.to : c ? c->GetTotalLevel(options.mode) : 0;
        for (int level = options.from; level <= to; ++level) co_await PlayLevel(level);
    }
    if (!options.straightOnly) Report(std::to_string(passed) + " passed, " + std::to_string(failed) + " failed");
    else Report("straight drag: " + std::to_string(passed) + " won, " + std::to_string(failed) + " lost or stuck");
    auto& launch = LaunchOptions::Current();
    if (failed > 0 && !options.straightOnly) launch.exitStatus = 1;
    GetWorld().RequestQuit();
}

zv::Seq BotDriver::WaitForAds(bool afterOutcome) {
    MasterAdsController* ads = MasterAdsController::Instance();
    MasterControl* hub = MasterControl::Instance();
    if (!ads || !hub || hub->adsState == AdsState::UnlockAll || !PrefInfo::IsUsingAd()) co_return;
    // The level controller asks for an interstitial a moment after each outcome.
    if (afterOutcome && GameController::Instance() && GameController::Instance()->isLevelDone)
        co_await zv::Wait(GameController::Instance()->timeDelayShowInter + 0.05f);
    // Then sit it out, and close it with its close button once that shows, as a player does: in
    // the window an interstitial stays up until it is closed (headless runs close it themselves).
    // Bounded on the real time a player would give it, in case none ever loads.
    const double until = zv::Time::UnscaledSinceStart() + kLongestAdWait;
    while (ads->interstitialPending && zv::Time::UnscaledSinceStart() < until) {
        if (std::optional<Vec2> close = zv::PressTargets::Locate(kAdCloseButton, nullptr)) {
            zv::Input::PushPointer(0, zv::PointerEvent::Down, *close);
            co_await zv::NextFrame();
            zv::Input::PushPointer(0, zv::PointerEvent::Up, *close);
        }
        co_await zv::NextFrame();
    }
}

zv::Seq BotDriver::StartAttempt(int level, bool first, bool& ready) {
    ready = false;
    GameController* gc = GameController::Instance();
    Controller* c = Controller::Instance();
    if (!gc || !c) co_return;
    co_await WaitForAds();
    int before = gc->playCount;
    // As the buttons would: a new level from the level list, RETRY on the lose screen, or the pause
    // menu's retry after a stuck attempt.
    ResultPanelFail* fail = ResultPanelFail::Instance();
    if (auto* win = ResultPanel::Instance(); Showing(win)) win->Deactive();
    // A message (the record cannot be saved, a reward) is read and closed, as a player would.
    if (auto* message = MessagePanel::Instance(); Showing(message)) message->Deactive();
    if (first) {
        if (Showing(fail)) fail->Deactive();
        c->PlayChallenge(level, options.mode, false);
    } else if (Showing(fail)) {
        // Every loss costs a life; the bot tops the stock up first so a long run never stops at the
        // lives dialog.
        if (auto* hearts = HeartManager::Instance(); hearts && hearts->currentHeart < HeartManager::MAX_HEART)
            hearts->AddHeart(HeartManager::MAX_HEART);
        fail->Retry();
    } else {
        gc->RetryFail();
    }
    for (int i = 0; i < 120 && GameController::Instance() && GameController::Instance()->playCount == before; ++i)
        co_await zv::NextFrame();
    // A retry may bring an interstitial at once; the level waits behind it as a player would.
    co_await WaitForAds(false);
    // Let the level's first frame and a few steps pass, so the movers show where they are heading.
    co_await zv::Wait(0.1f);
    std::string problem;
    if (!reader_.Read(problem)) {
        Report(ModeName(options.mode) + " Level " + std::to_string(level) + ": " + problem);
        co_return;
    }
    co_await zv::NextFrame();
    reader_.Refresh();
    zv::Log::Info("bot: " + Describe(reader_.Scene()));
    ready = true;
}

zv::Seq BotDriver::PlayLevel(int level) {
    const std::string name = ModeName(options.mode) + " Level " + std::to_string(level);
    Controller* c = Controller::Instance();
    if (!c || level < 1 || level > c->GetTotalLevel(options.mode)) {
        Report(name + ": there is no such level");
        ++failed;
        co_return;
    }
    const double started = zv::Time::SinceStart();
    const int failedWritesBefore = zv::Prefs::Get().FailedCommits();
    int tries = 0;
    bool first = true, fresh = false;
    std::vector<BotPath> played;
    Result last = Result::NoPlan;
    const int plans = options.straightOnly ? 1 : int(std::size(kPlans));
    for (int k = 0; k < plans && tries < kMaxTries; ++k) {
        if (!fresh) {
            bool ready = false;
            co_await StartAttempt(level, first, ready);
            first = false;
            if (!ready) break;
            fresh = true;
        }
        BotPath path = options.straightOnly ? BotPlanner::Straight(reader_.Scene()) : BotPlanner::Plan(reader_.Scene(), kPlans[k]);
        if (!path.Ok()) {
            zv::Log::Info("bot: " + name + ", plan " + std::to_string(k) + ": " + path.problem);
            continue;
        }
        zv::Log::Info("bot: " + name + ", plan " + std::to_string(k) + ": " + Describe(path));
        if (std::any_of(played.begin(), played.end(), [&](const BotPath& p) { return SamePath(p, path); })) continue;
        played.push_back(path);
        ++tries;
        fresh = false;
        co_await PlayAttempt(path, options.straightOnly ? 0.3f : kPlans[k].clearance, last);
        if (last == Result::Won) break;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", zv::Time::SinceStart() - started);
    if (options.straightOnly) {
        Report(name + ": straight drag " + ResultName(last));
        ++(last == Result::Won ? passed : failed);
        co_return;
    }
    if (int lost = zv::Prefs::Get().FailedCommits() - failedWritesBefore; last == Result::Won && lost > 0) {
        // Won on the screen but not in the record: for the player that level is not done.
        ++failed;
        Report(name + ": won, but " + std::to_string(lost) + " record write(s) failed");
    } else if (last == Result::Won) {
        ++passed;
        Report(name + ": won in " + std::to_string(tries) + (tries == 1 ? " try, " : " tries, ") + seconds +
               " s of game time");
        std::string error;
        if (!options.solutionsDir.empty() && !WriteSolution(level, error)) Report(name + ": " + error);
    } else {
        ++failed;
        Report(name + ": not won in " + std::to_string(tries) + (tries == 1 ? " try" : " tries") + " (last " +
               ResultName(last) + ")");
    }
}

zv::Seq BotDriver::AwaitOutcome(float seconds, Result& result) {
    for (float t = 0; t < seconds; t += zv::Time::DeltaTime()) {
        GameController* gc = GameController::Instance();
        if (gc && gc->outcome != GameController::Outcome::None) {
            result = gc->outcome == GameController::Outcome::Won ? Result::Won : Result::Lost;
            co_return;
        }
        co_await zv::NextFrame();
    }
}

zv::Seq BotDriver::PlayAttempt(BotPath path, float clearance, Result& result) {
    result = Result::Stuck;
    events_.clear();
    HandControll* hc = reader_.Hand();
    if (!hc) co_return;
    zv::Ref<HandControll> hand(hc);
    Vec2 at = reader_.HandPosition();
    Push('d', at);
    co_await zv::NextFrame();

    BotFollower follow;
    float attempt = 0, sinceBetter = 0, waited = 0, best = 1e9f;
    size_t bestNext = 0;
    bool wiggle = false;
    // Once it has gone on from a wait, the arm lies across what it crossed: it never waits again,
    // and going on was foreseen clear to the end.
    bool committed = false;
    while (hand && attempt < kLongestAttempt) {
        GameController* gc = GameController::Instance();
        if (gc && gc->outcome != GameController::Outcome::None) break;
        if (hand->grabbed && !hand->isBack) {
            Push('u', reader_.HandPosition());
            co_await AwaitOutcome(15, result);
            co_return;
        }
        if (hand->isBack || hand->isStop) {
            // Frozen or sent back by an obstacle: the level is lost, once the outcome has played.
            result = Result::Lost;
            co_await AwaitOutcome(10, result);
            co_return;
        }
        reader_.Refresh();
        at = reader_.HandPosition();
        if (reader_.TargetMoves()) {
            const BotMover& m = reader_.Scene().movers[size_t(reader_.Scene().targetMover)];
            path.points.back() = reader_.TargetPosition() + (m.PositionIn(0.25) - m.pos);
        }
        bool holding = false;
        if (!follow.AtEnd(path) && follow.Arrived(path, at)) {
            if (path.waitHere[follow.next] && !committed &&
                !BotPlanner::ClearToGo(reader_.Scene(), path, follow.next, at, clearance)) {
                holding = true;
                waited += zv::Time::DeltaTime();
                if (waited > kLongestWait) break;
            } else {
                committed = committed || path.waitHere[follow.next];
                ++follow.next;
                best = 1e9f;
            }
        }
        Vec2 aim = follow.Aim(path, at);
        Vec2 offset = hand->offset.xy();
        wiggle = !wiggle;
        Push('m', aim - offset + Vec2{wiggle ? 0.01f : -0.01f, 0});

        // Stuck: no nearer to the next corner for a while, unless it is waiting on purpose.
        float d = Vec2::Distance(at, path.points[std::min(follow.next, path.points.size() - 1)]);
        if (follow.next != bestNext || d < best - 0.03f || holding) {
            best = std::min(best, d);
            bestNext = follow.next;
            sinceBetter = 0;
        } else if ((sinceBetter += zv::Time::DeltaTime()) > kStuckAfter) {
            break;
        }
        attempt += zv::Time::DeltaTime();
        co_await zv::NextFrame();
    }
    GameController* gc = GameController::Instance();
    if (gc && gc->outcome != GameController::Outcome::None)
        result = gc->outcome == GameController::Outcome::Won ? Result::Won : Result::Lost;
    if (result == Result::Stuck) Push('u', reader_.HandPosition());
    co_await zv::NextFrame();
}

bool BotDriver::WriteSolution(int level, std::string& error) const {
    namespace fs = std::filesystem;
    const std::string name = ModeName(options.mode) + " Level " + std::to_string(level);
    std::error_code ec;
    fs::create_directories(options.solutionsDir, ec);
    fs::path file = fs::path(options.solutionsDir) / (name + ".txt");
    std::ofstream out(file, std::ios::trunc);
    out << ScriptText(name + ": a winning drag found by the solver bot; replay with --mode " +
                          std::to_string(int(options.mode)) + " --level " + std::to_string(level) + " --script",
                      events_);
    out.close();
    if (!out) {
        error = "the solution could not be written to " + file.string();
        return false;
    }
    return true;
}
