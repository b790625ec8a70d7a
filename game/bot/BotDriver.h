#pragma once
// The solver bot ("--bot"): plays the started level, or each level of "--levels A-B", the way a
// player would: it looks at the level, plans a drag, and plays it with touches on the game clock.
// A lost or stuck attempt is retried from a fresh copy of the level with another plan. It prints a
// line per level and a closing count, and can store every winning drag as a touch script.
#include "engine/core/World.h"
#include "game/bot/BotLevelReader.h"
#include "game/progress/GameTypesEnums.h"

#include <string>
#include <vector>

struct BotRunOptions {
    GameMode mode = GameMode::Mode0;
    int from = 1, to = 1;       // to 0: the mode's last level
    bool allModes = false;      // Mode0 to Mode3 in turn, each from `from` to `to`
    bool straightOnly = false;  // play only the straight drag, once, and say how it ended
    std::string solutionsDir;   // where winning drags are written, when set
};

class BotDriver : public zv::Component {
public:
    enum class Result { Won, Lost, Stuck, NoPlan };
    static constexpr int kMaxTries = 8;

    BotRunOptions options;
    int passed = 0, failed = 0;

    // Puts a driver in the world, kept across scene loads, when the run asks for the bot.
    static BotDriver* Start(zv::World& world, const BotRunOptions& options);
    // The touch script that replays `events` (seconds from the level's start).
    struct TouchEvent {
        double time;
        char kind; // 'd' down, 'm' move, 'u' up
        zv::Vec2 screen;
    };
    static std::string ScriptText(const std::string& title, const std::vector<TouchEvent>& events);
    static const char* ResultName(Result r);

    void OnFirstFrame() override;

private:
    BotLevelReader reader_;
    std::vector<TouchEvent> events_;
    int lastPlayCount_ = -1;

    zv::Seq Run();
    zv::Seq PlayLevel(int level);
    // Waits out an interstitial that is on its way or on screen.
    zv::Seq WaitForAds(bool afterOutcome = true);
    zv::Seq StartAttempt(int level, bool first, bool& ready);
    zv::Seq PlayAttempt(BotPath path, float clearance, Result& result);
    zv::Seq AwaitOutcome(float seconds, Result& result);
    void Push(char kind, zv::Vec2 world);
    void Report(const std::string& line);
    bool WriteSolution(int level, std::string& error) const;
};
