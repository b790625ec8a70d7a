#include "game/bot/BotPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

using zv::Vec2;

namespace {

constexpr float kArmMargin = 0.2f;    // the arm keeps this far from what catches it
constexpr float kTimedMargin = 0.35f; // a timed crossing waits this far before the swept ground
constexpr int kMaxRounds = 12;        // ways looked at for one plan

struct Box {
    Vec2 lo, hi;
    static Box Of(const BotPoly& p) {
        Box b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (Vec2 q : p.v) {
            b.lo = {std::min(b.lo.x, q.x), std::min(b.lo.y, q.y)};
            b.hi = {std::max(b.hi.x, q.x), std::max(b.hi.y, q.y)};
        }
        return b;
    }
    bool Near(Vec2 a, Vec2 c, float m) const {
        return std::max(a.x, c.x) >= lo.x - m && std::min(a.x, c.x) <= hi.x + m && std::max(a.y, c.y) >= lo.y - m &&
               std::min(a.y, c.y) <= hi.y + m;
    }
};

struct Blocker {
    BotPoly poly;
    Box box;
    bool harmful; // an obstacle (the palm swings at corners, so anchors keep farther off)
};

// What the hand must stay clear of for one plan, what the arm must, and the moving ground left to timing.
struct Field {
    std::vector<Blocker> hand, arm, timed;

    static void Add(std::vector<Blocker>& to, BotPoly p, bool harmful) {
        Box b = Box::Of(p);
        to.push_back({std::move(p), b, harmful});
    }

    static float Clearance(const std::vector<Blocker>& set, Vec2 a, Vec2 b, float enough) {
        float best = 1e9f;
        for (const Blocker& k : set) {
            if (!k.box.Near(a, b, enough)) continue;
            best = std::min(best, k.poly.SegmentDistance(a, b));
            if (best <= 0) return 0;
        }
        return best;
    }
};

Field MakeField(const BotScene& s, const BotPlanOptions& o) {
    Field f;
    for (const BotPoly& p : s.solids) Field::Add(f.hand, p, false);
    for (const BotHazard& h : s.hazards) {
        bool moves = s.Moves(h);
        bool timed = moves && o.timeMovers && h.losesLevel;
        if (!timed) Field::Add(f.hand, s.Sweep(h), h.losesLevel);
        else Field::Add(f.timed, s.Sweep(h), true);
        // A timed crossing leaves the arm across the sweep: ClearToGo foresees that race instead.
        if (h.catchesArm && !timed) Field::Add(f.arm, s.Sweep(h), true);
    }
    return f;
}

bool InField(const BotScene& s, Vec2 p) {
    return p.x >= s.fieldMin.x && p.x <= s.fieldMax.x && p.y >= s.fieldMin.y && p.y <= s.fieldMax.y;
}

// Points just outside each corner of what is in the way: the places a way can turn.
std::vector<Vec2> Anchors(const BotScene& s, const Field& f, float clearance) {
    std::vector<Vec2> out;
    for (const Blocker& k : f.hand) {
        const auto& v = k.poly.v;
        size_t n = v.size();
        if (n < 3) continue;
        for (size_t i = 0; i < n; ++i) {
            Vec2 prev = v[(i + n - 1) % n], at = v[i], nxt = v[(i + 1) % n];
            Vec2 e1 = (at - prev).Normalized(), e2 = (nxt - at).Normalized();
            Vec2 n1{e1.y, -e1.x}, n2{e2.y, -e2.x}; // outward normals of a counter-clockwise polygon
            Vec2 bis = (n1 + n2).Normalized();
            if (bis == Vec2{}) continue;
            float half = std::max(0.2f, Vec2::Dot(bis, n1)); // the sine of half the inner angle
            for (float ring : {1.0f, 1.7f}) {
                float want = (clearance + (k.harmful ? 0.35f : 0.15f)) * ring;
                out.push_back(at + bis * std::min(want / half, want * 2.5f));
            }
        }
    }
    std::vector<Vec2> kept;
    for (Vec2 p : out) {
        if (!InField(s, p)) continue;
        bool ok = true;
        for (const Blocker& k : f.hand)
            if (k.poly.Distance(p) < clearance + (k.harmful ? 0.3f : 0.05f)) {
                ok = false;
                break;
            }
        if (ok) kept.push_back(p);
    }
    return kept;
}

// The palm rides ahead of the body along the travel; the last stretch only has to reach into the target.
bool StretchClear(const Field& f, Vec2 a, Vec2 b, bool last, float clearance) {
    Vec2 u = (b - a).Normalized();
    Vec2 pa = a + u * BotHandModel::kPalmLead;
    Vec2 pb = last ? b - u * 0.3f : b + u * BotHandModel::kPalmLead;
    if (last && Vec2::Dot(pb - pa, u) <= 0) return true; // already at the target
    return Field::Clearance(f.hand, pa, pb, clearance) >= clearance;
}

// The arm stays off what catches it with the hand anywhere along the way.
bool ArmStaysClear(const BotScene& s, const Field& f, const std::vector<Vec2>& way) {
    if (f.arm.empty()) return true;
    BotArm arm(s, way.front());
    int sinceCheck = 0;
    for (size_t i = 1; i < way.size(); ++i) {
        Vec2 a = way[i - 1], b = way[i];
        int n = std::max(1, int(std::ceil(Vec2::Distance(a, b) / 0.1f)));
        for (int k = 1; k <= n; ++k) {
            arm.MoveHand(a + (b - a) * (float(k) / float(n)));
            if (++sinceCheck < 3 && !(i + 1 == way.size() && k == n)) continue;
            sinceCheck = 0;
            std::vector<Vec2> pts = arm.Points();
            for (size_t j = 1; j < pts.size(); ++j)
                if (Field::Clearance(f.arm, pts[j - 1], pts[j], kArmMargin) < kArmMargin) return false;
        }
    }
    return true;
}

std::vector<int> ShortestWay(const std::vector<std::vector<float>>& cost, int from, int to) {
    size_t n = cost.size();
    std::vector<float> dist(n, std::numeric_limits<float>::infinity());
    std::vector<int> prev(n, -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[size_t(from)] = 0;
    open.push({0, from});
    while (!open.empty()) {
        auto [d, u] = open.top();
        open.pop();
        if (d > dist[size_t(u)]) continue;
        if (u == to) break;
        for (size_t v = 0; v < n; ++v) {
            float c = cost[size_t(u)][v];
            if (!(c < std::numeric_limits<float>::infinity())) continue;
            if (d + c < dist[v]) {
                dist[v] = d + c;
                prev[v] = u;
                open.push({dist[v], int(v)});
            }
        }
    }
    if (prev[size_t(to)] < 0) return {};
    std::vector<int> way;
    for (int v = to; v >= 0; v = prev[size_t(v)]) way.insert(way.begin(), v);
    return way;
}

// A timed crossing waits just before the ground a moving hazard sweeps.
void MarkWaits(const Field& f, BotPath& path, float clearance) {
    path.waitHere.assign(path.points.size(), 0);
    if (f.timed.empty()) return;
    std::vector<Vec2> pts{path.points.front()};
    std::vector<char> wait{0};
    const float reach = clearance + BotHandModel::kPalmLead + kTimedMargin;
    for (size_t i = 1; i < path.points.size(); ++i) {
        Vec2 a = path.points[i - 1], b = path.points[i];
        float len = Vec2::Distance(a, b);
        bool startsNear = Field::Clearance(f.timed, a, a, reach) < reach;
        if (!startsNear && Field::Clearance(f.timed, a, b, reach) < reach) {
            // The first place along the stretch that comes within reach of the swept ground.
            float t0 = 0, t1 = 1;
            for (int k = 0; k < 20; ++k) {
                float m = (t0 + t1) / 2;
                if (Field::Clearance(f.timed, a, a + (b - a) * m, reach) < reach) t1 = m;
                else t0 = m;
            }
            if (t0 * len > 0.3f) {
                pts.push_back(a + (b - a) * t0);
                wait.push_back(1);
            } else {
                wait.back() = 1;
            }
        } else if (startsNear && i == 1) {
            wait.back() = 1;
        }
        pts.push_back(b);
        wait.push_back(0);
    }
    path.points = std::move(pts);
    path.waitHere = std::move(wait);
}

} // namespace

// ---- movers and the scene ----

Vec2 BotMover::PositionIn(double seconds) const {
    Vec2 p = pos;
    bool toB = towardsB;
    double left = seconds;
    if (speed <= 0) return p;
    // Whole legs at a time; a few dozen at most for the horizons the bot looks at.
    for (int guard = 0; guard < 1000 && left > 0; ++guard) {
        Vec2 goal = toB ? b : a;
        float d = Vec2::Distance(p, goal);
        double t = d / speed;
        if (t > left) return p + (goal - p).Normalized() * float(left * speed);
        left -= t;
        p = goal;
        if (loop) {
            toB = !toB;
        } else {
            p = a; // jumps back, waits a step
            left -= BotHandModel::kStep;
            toB = true;
        }
    }
    return p;
}

bool BotScene::Moves(const BotHazard& h) const {
    return h.mover >= 0 && size_t(h.mover) < movers.size() && movers[size_t(h.mover)].speed > 0;
}

BotPoly BotScene::HazardIn(const BotHazard& h, double seconds) const {
    if (!Moves(h)) return h.shape;
    const BotMover& m = movers[size_t(h.mover)];
    return h.shape.Translated(m.PositionIn(seconds) - m.pos);
}

BotPoly BotScene::Sweep(const BotHazard& h) const {
    if (!Moves(h)) return h.shape;
    const BotMover& m = movers[size_t(h.mover)];
    std::vector<Vec2> pts;
    for (Vec2 end : {m.a, m.b, m.pos})
        for (Vec2 q : h.shape.v) pts.push_back(q + (end - m.pos));
    return BotPoly::Hull(std::move(pts));
}

float BotPath::Length() const {
    float l = 0;
    for (size_t i = 1; i < points.size(); ++i) l += Vec2::Distance(points[i - 1], points[i]);
    return l;
}

// ---- the hand and following ----

Vec2 BotHandModel::Step(Vec2 at, Vec2 aim, float speed, float depth) {
    Vec2 d = aim - at;
    float len = d.Length();
    if (len < 1e-6f) return at;
    float step = speed * kStep * len / std::sqrt(len * len + depth * depth);
    return at + d / len * step;
}

Vec2 BotFollower::Aim(const BotPath& path, Vec2 hand) const {
    if (path.points.empty()) return hand;
    size_t i = std::min(next, path.points.size() - 1);
    if (i == 0) return path.points[0];
    Vec2 a = path.points[i - 1], b = path.points[i];
    Vec2 ab = b - a;
    float len = ab.Length();
    if (len < 1e-4f) return b;
    float along = std::clamp(Vec2::Dot(hand - a, ab) / len, 0.0f, len);
    return a + ab * (std::min(along + kLookAhead, len) / len);
}

bool BotFollower::Arrived(const BotPath& path, Vec2 hand) const {
    return next < path.points.size() && Vec2::Distance(hand, path.points[next]) < kArrive;
}

// ---- planning ----

BotPath BotPlanner::Straight(const BotScene& scene) {
    BotPath p;
    p.points = {scene.hand, scene.target};
    p.waitHere = {0, 0};
    return p;
}

BotPath BotPlanner::Plan(const BotScene& scene, const BotPlanOptions& o) {
    BotPath out;
    const float c = o.clearance;
    Field f = MakeField(scene, o);
    std::vector<Vec2> nodes{scene.hand, scene.target};
    for (Vec2 p : Anchors(scene, f, c)) nodes.push_back(p);
    const size_t n = nodes.size();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<std::vector<float>> cost(n, std::vector<float>(n, inf));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            if (i == j || j == 0 || i == 1) continue; // nothing leads back to the start or on from the target
            if (StretchClear(f, nodes[i], nodes[j], j == 1, c)) cost[i][j] = Vec2::Distance(nodes[i], nodes[j]);
        }

    int found = 0;
    for (int round = 0; round < kMaxRounds; ++round) {
        std::vector<int> way = ShortestWay(cost, 0, 1);
        if (way.empty()) break;
        std::vector<Vec2> pts;
        for (int k : way) pts.push_back(nodes[size_t(k)]);
        // The next round looks for another way: what this one used costs more.
        for (size_t k = 1; k < way.size(); ++k) cost[size_t(way[k - 1])][size_t(way[k])] *= 3;
        if (!ArmStaysClear(scene, f, pts)) continue;
        if (found++ < o.alternative) continue;
        out.points = std::move(pts);
        MarkWaits(f, out, c);
        return out;
    }
    out.problem = found ? "no other way" : "no way round what is in the way";
    return out;
}

std::vector<Vec2> BotPlanner::ArmFor(const BotScene& scene, const std::vector<Vec2>& walked) {
    if (walked.empty()) return {};
    BotArm arm(scene, walked.front());
    for (size_t i = 1; i < walked.size(); ++i) {
        Vec2 a = walked[i - 1], b = walked[i];
        int n = std::max(1, int(std::ceil(Vec2::Distance(a, b) / 0.1f)));
        for (int k = 1; k <= n; ++k) arm.MoveHand(a + (b - a) * (float(k) / float(n)));
    }
    return arm.Points();
}

// ---- the arm ----

BotArm::BotArm(const BotScene& scene, Vec2 hand) : scene_(scene), hand_(hand) {
    Vec2 root = scene.armRoot.value_or(hand);
    bends_.push_back({root, root});
}

bool BotArm::Blocked(Vec2 a, Vec2 b, const BotPoly** by) const {
    for (const BotPoly& p : scene_.solids)
        if (p.SegmentDistance(a, b) < 0.01f) {
            if (by) *by = &p;
            return true;
        }
    return false;
}

void BotArm::MoveHand(Vec2 h1) {
    Vec2 h0 = hand_;
    hand_ = h1;
    // Swept against a corner: the first corner the line meets as it turns from h0 to h1 is a new bend.
    for (int guard = 0; guard < 8; ++guard) {
        Vec2 p = bends_.back().at;
        const BotPoly* solid = nullptr;
        if (!Blocked(p, h1, &solid)) break;
        Vec2 d0 = h0 - p, d1 = h1 - p;
        float turn = Vec2::Cross(d0, d1);
        const Vec2* best = nullptr;
        float bestAngle = 1e9f;
        for (const Vec2& v : solid->v) {
            Vec2 dv = v - p;
            if (dv.SqrLength() < 1e-6f) continue;
            bool inside = turn > 0 ? Vec2::Cross(d0, dv) >= -1e-6f && Vec2::Cross(dv, d1) >= -1e-6f
                                   : Vec2::Cross(d0, dv) <= 1e-6f && Vec2::Cross(dv, d1) <= 1e-6f;
            if (!inside || Vec2::Dot(dv, d1) <= 0) continue;
            float angle = std::abs(std::atan2(Vec2::Cross(d0, dv), Vec2::Dot(d0, dv)));
            if (angle < bestAngle) {
                bestAngle = angle;
                best = &v;
            }
        }
        if (!best) {
            // Started inside the corner's reach: take the corner closest to the line.
            float near = 1e9f;
            for (const Vec2& v : solid->v) {
                float d = BotPointSegmentDistance(v, p, h1);
                if (d < near && Vec2::Distance(v, p) > 1e-3f) {
                    near = d;
                    best = &v;
                }
            }
        }
        if (!best) break;
        // Pushed a hair outwards, so the bend itself does not count as touching its solid.
        Vec2 c = solid->Center();
        bends_.push_back({*best + (*best - c).Normalized() * 0.02f, c});
    }
    // A bend lets go when the hand is back on the other side of it from its solid.
    while (bends_.size() >= 2) {
        const Bend& b = bends_.back();
        Vec2 a = bends_[bends_.size() - 2].at;
        float sideHand = Vec2::Cross(b.at - a, h1 - a), sideSolid = Vec2::Cross(b.at - a, b.solidCenter - a);
        if ((sideHand > 0) == (sideSolid > 0)) break;
        bends_.pop_back();
    }
}

std::vector<Vec2> BotArm::Points() const {
    std::vector<Vec2> out;
    for (const Bend& b : bends_) out.push_back(b.at);
    out.push_back(hand_);
    return out;
}

bool BotPlanner::ClearToGo(const BotScene& scene, const BotPath& path, size_t from, Vec2 hand, float clearance) {
    std::vector<const BotHazard*> moving;
    for (const BotHazard& h : scene.hazards)
        if (scene.Moves(h) && h.losesLevel) moving.push_back(&h);
    if (moving.empty()) return true;
    // The arm as it lies now, then as the hand goes on.
    std::vector<Vec2> walked(path.points.begin(), path.points.begin() + std::ptrdiff_t(std::min(from + 1, path.points.size())));
    walked.push_back(hand);
    BotArm arm(scene, path.points.front());
    for (size_t i = 1; i < walked.size(); ++i) {
        Vec2 a = walked[i - 1], b = walked[i];
        int n = std::max(1, int(std::ceil(Vec2::Distance(a, b) / 0.1f)));
        for (int k = 1; k <= n; ++k) arm.MoveHand(a + (b - a) * (float(k) / float(n)));
    }
    auto armClear = [&](const std::vector<Vec2>& pts, double t) {
        for (const BotHazard* h : moving) {
            if (!h->catchesArm) continue;
            BotPoly at = scene.HazardIn(*h, t);
            for (size_t j = 1; j < pts.size(); ++j)
                if (at.SegmentDistance(pts[j - 1], pts[j]) < kArmMargin) return false;
        }
        return true;
    };
    BotFollower follow;
    follow.next = from + 1;
    Vec2 at = hand, heading = path.points.size() > from + 1 ? path.points[from + 1] - hand : Vec2{0, 1};
    const float need = clearance * 0.8f;
    const int kHorizon = 1500; // steps: 30 s
    int step = 0;
    bool reached = follow.next >= path.points.size();
    while (!reached && ++step <= kHorizon) {
        Vec2 aim = follow.Aim(path, at);
        Vec2 nextAt = BotHandModel::Step(at, aim, scene.handSpeed, scene.cameraDepth);
        if ((nextAt - at).SqrLength() > 1e-8f) heading = nextAt - at;
        arm.MoveHand(nextAt);
        at = nextAt;
        Vec2 palm = BotHandModel::Palm(at, heading);
        double t = step * double(BotHandModel::kStep);
        for (const BotHazard* h : moving)
            if (scene.HazardIn(*h, t).Distance(palm) < need + BotHandModel::kPalmRadius) return false;
        if (step % 2 == 0 && !armClear(arm.Points(), t)) return false;
        if (follow.Arrived(path, at)) {
            if (follow.AtEnd(path)) reached = true;
            else ++follow.next;
        }
    }
    if (!reached) return true; // beyond what can be foreseen
    // The grab: the pause, then the arm is pulled in from the hand end at DrawSpeed, bend by bend.
    std::vector<Vec2> pts = arm.Points();
    double t = step * double(BotHandModel::kStep);
    for (double pause = 0; pause < BotHandModel::kGrabPause + 0.05; pause += 0.04, t += 0.04)
        if (!armClear(pts, t)) return false;
    const float per = scene.drawSpeed * BotHandModel::kStep * 2; // checked every other step
    while (pts.size() >= 2) {
        Vec2& end = pts.back();
        Vec2 goal = pts[pts.size() - 2];
        float d = Vec2::Distance(end, goal);
        if (d <= per) {
            pts.pop_back();
            if (pts.size() < 2) break;
        } else {
            end = end + (goal - end) * (per / d);
        }
        t += 2 * BotHandModel::kStep;
        if (!armClear(pts, t)) return false;
    }
    return true;
}
