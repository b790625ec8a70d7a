#pragma once
// Reads the level being played into the planner's terms: where the hand is, what to grab, what the
// arm wraps round, what loses the level, and how the moving props go. It only looks; the bot plays
// through touches alone.
#include "engine/core/Fields.h"
#include "game/bot/BotPlanner.h"

class HandControll;
class MoveObject;

class BotLevelReader {
public:
    // False (and `problem` says why) when there is no level with a hand to play.
    bool Read(std::string& problem);
    // Moves the movers, the moving hazards and a moving target on to where they are now.
    void Refresh();

    const BotScene& Scene() const { return scene_; }
    HandControll* Hand() const { return hand_.Get(); }
    zv::Vec2 HandPosition() const;
    zv::Vec2 TargetPosition() const;
    bool TargetMoves() const;

private:
    struct LiveMover {
        zv::Ref<MoveObject> driver;
        zv::Ref<zv::Object> carried;
        zv::Vec2 last;
    };
    struct LiveShape {
        BotPoly readShape; // as read, with its object at readAt
        zv::Vec2 readAt;
        zv::Ref<zv::Object> object;
    };
    BotScene scene_;
    zv::Ref<HandControll> hand_;
    std::vector<LiveMover> movers_;
    std::vector<LiveShape> hazardShapes_; // one per scene hazard
    LiveShape target_;
};
