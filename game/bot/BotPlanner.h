#pragma once
// The solver bot's planner: what it knows of a level (BotScene), the ways it finds from the hand to
// the target round solids and away from obstacles (BotPlanner), and how it steers the hand along a
// way the way the game moves it (BotFollower, BotHandModel). Nothing here touches the game: the
// driver reads the level into a BotScene and plays the plan with touches.
#include "game/bot/BotGeometry.h"

#include <optional>
#include <string>
#include <vector>

// A prop carried between two points by its driver.
struct BotMover {
    zv::Vec2 a, b;      // the two ends of its legs
    float speed = 0;    // units a second; 0 stands still for good
    bool loop = false;  // back and forth; otherwise it jumps back to `a` at `b`
    zv::Vec2 pos;       // where the carried object is now
    bool towardsB = true;

    // Where the object will be this many seconds from now.
    zv::Vec2 PositionIn(double seconds) const;
};

struct BotHazard {
    BotPoly shape;           // where it is now
    int mover = -1;          // index in BotScene::movers, -1 when it stays put
    bool catchesArm = false; // it notices the arm too, not only the hand
    bool losesLevel = true;  // false: a moving solid, in the way but harmless
};

struct BotScene {
    zv::Vec2 hand;            // the hand's body, the line's end
    // Where the arm leaves the body (the line's first point, at the character's shoulder); none: at
    // the hand's start.
    std::optional<zv::Vec2> armRoot;
    zv::Vec2 target;          // the middle of what to grab
    int targetMover = -1;
    std::vector<BotPoly> solids; // still things the arm wraps round
    std::vector<BotHazard> hazards;
    std::vector<BotMover> movers;
    // How the level moves the hand (HandControll.speed, the main camera's distance from the play
    // plane) and walks it home (HandControll.DrawSpeed).
    float handSpeed = 60, cameraDepth = 10, drawSpeed = 15;
    // Where the finger can take the hand: the screen less its edges.
    zv::Vec2 fieldMin{-5.0f, -9.1f}, fieldMax{5.0f, 9.1f};

    BotPoly HazardIn(const BotHazard& h, double seconds) const;
    // All the ground a hazard covers in its travel (its shape when it stays put).
    BotPoly Sweep(const BotHazard& h) const;
    bool Moves(const BotHazard& h) const;
};

struct BotPlanOptions {
    float clearance = 0.45f; // the palm keeps this far from everything on the way
    // false: keep the palm and the arm out of the ground moving hazards sweep; true: cross it when the
    // whole rest of the level (the reach, the grab and the walk home) is foreseen clear of them
    bool timeMovers = false;
    int alternative = 0;     // 0: the shortest way; k: the k-th other way
};

struct BotPath {
    std::vector<zv::Vec2> points;  // from the hand to the target
    std::vector<char> waitHere;    // before going on from this point, wait until the crossing is clear
    std::string problem;           // why there is no way; empty when there is one
    bool Ok() const { return problem.empty() && points.size() >= 2; }
    float Length() const;
};

// How the game moves the hand: each physics step with the finger moving, straight at the finger
// (plus the drag's offset), by 60 units a second along the 3D line from the hand to the finger on
// the camera's plane 10 units away. So it creeps when the finger is close and never overshoots.
struct BotHandModel {
    static constexpr float kSpeed = 60, kStep = 0.02f, kCameraDepth = 10;
    static constexpr float kPalmLead = 0.35f, kPalmRadius = 0.3f;
    static zv::Vec2 Step(zv::Vec2 at, zv::Vec2 aim, float speed = kSpeed, float depth = kCameraDepth);
    static constexpr float kGrabPause = 0.25f; // between the grab and the walk home
    static zv::Vec2 Palm(zv::Vec2 at, zv::Vec2 heading) { return at + heading.Normalized() * kPalmLead; }
};

// Steers along a path: the aim runs up to kLookAhead ahead of the hand on the current stretch and
// stops at its corner, so the hand takes corners where the plan put them.
struct BotFollower {
    static constexpr float kLookAhead = 1.0f, kArrive = 0.15f;
    size_t next = 1; // the point being headed for

    zv::Vec2 Aim(const BotPath& path, zv::Vec2 hand) const;
    bool Arrived(const BotPath& path, zv::Vec2 hand) const;
    bool AtEnd(const BotPath& path) const { return next + 1 >= path.points.size(); }
};

// The arm as the game lays it: a line from the shoulder to the hand that bends round the corners
// of the solids it is swept against and lets a bend go when the hand comes back past it.
class BotArm {
public:
    // The arm from the scene's root (the shoulder) to the hand at `hand`.
    BotArm(const BotScene& scene, zv::Vec2 hand);
    void MoveHand(zv::Vec2 hand); // in small steps: a bend is found per step
    std::vector<zv::Vec2> Points() const;

private:
    struct Bend {
        zv::Vec2 at, solidCenter;
    };
    const BotScene& scene_;
    std::vector<Bend> bends_;
    zv::Vec2 hand_;
    bool Blocked(zv::Vec2 a, zv::Vec2 b, const BotPoly** by) const;
};

class BotPlanner {
public:
    static BotPath Plan(const BotScene& scene, const BotPlanOptions& options);
    // The drag a first-time player tries: straight at the target.
    static BotPath Straight(const BotScene& scene);
    // The arm with the hand at the end of `walked` (start first).
    static std::vector<zv::Vec2> ArmFor(const BotScene& scene, const std::vector<zv::Vec2>& walked);
    // Whether the hand, going on now from point `from` without waiting again, keeps its palm
    // `clearance` away from every moving hazard up to the target, and the arm (laid from the start of
    // the path through its earlier points) stays off every moving hazard that catches it until the
    // walk home has pulled it in, as far as their travel can be foreseen.
    static bool ClearToGo(const BotScene& scene, const BotPath& path, size_t from, zv::Vec2 hand, float clearance);
};
