/*
 * Plays a looping drag as a small state machine stepped once a frame: wait, grow in, travel,
 * pulse, fade, reset. Step moves the hand, stretches the segments and writes their unfaded alphas
 * to alpha_; Show then puts those on the sprites, dimmed by faint_. A bad path leaves ready_
 * false, and OnFrame then does nothing.
 */
#include "game/gameplay/HandMove.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "game/flow/MyDebug.h"

#include <algorithm>

// A demonstration is drawn under the real arm (the Hand layer's order 0) and the real hand (order 1),
// whatever its level file says: while the player drags, the real arm must read on top.
void HandMove::KeepUnderTheArm() {
    for (int i = 0; i < int(line.size()); ++i)
        if (zv::SpriteRenderer* s = Segment(i)) {
            s->sortingLayer = zv::SortingLayer::Hand;
            s->sortingOrder = kSegmentOrder;
        }
    if (auto* finger = GetComponent<zv::SpriteRenderer>()) {
        finger->sortingLayer = zv::SortingLayer::Hand;
        finger->sortingOrder = kFingerOrder;
    }
}

void HandMove::OnFirstFrame() {
    t = zv::Ref<zv::Object>(GetObject());
    // Local(0) and Local(1) are read below without checks, so a short path or an empty slot must
    // stop here.
    bool pointsOk = point.size() >= 2 &&
                    std::all_of(point.begin(), point.end(), [](const zv::Ref<zv::Object>& p) { return bool(p); });
    if (!pointsOk) {
        MyDebug::LogError("HandMove: needs at least two path points", GetObject());
        return;
    }
    ready_ = true;
    KeepUnderTheArm();
    t->SetLocalPosition(Local(0));
    t->SetUp((Local(0) - Local(1)).xy());
    t->SetLocalScale({0, 0, 0});
    alpha_.assign(line.size(), 1.0f);
    for (int i = 0; i < int(line.size()); ++i)
        if (zv::SpriteRenderer* s = Segment(i)) {
            // Segment i is anchored at point i. Surplus segments share the last point: with 3
            // points, segment 4 sits at point 2.
            s->Obj().SetPosition(point[size_t(std::min(i, int(point.size()) - 1))]->Position());
            s->size = {0, kSegmentWidth};
            alpha_[size_t(i)] = s->color.a;
        }
    if (auto* finger = GetComponent<zv::SpriteRenderer>()) fingerAlpha_ = finger->color.a;
}

bool HandMove::Near(int i) const {
    return (t->LocalPosition().xy() - Local(i).xy()).Length() <= kNear;
}

// Null for an index out of range as well as for an empty slot, so a path may have more stretches
// than segments.
zv::SpriteRenderer* HandMove::Segment(int i) const {
    return i >= 0 && i < int(line.size()) ? line[size_t(i)].Get() : nullptr;
}

void HandMove::SetSegmentAlpha(int i, float a) {
    if (i >= 0 && i < int(alpha_.size())) alpha_[size_t(i)] = a;
}

float HandMove::SegmentAlpha(int i) const { return i >= 0 && i < int(alpha_.size()) ? alpha_[size_t(i)] : 0; }

// Multiplies the stored alphas, not the sprites' current ones, or the dimming would compound from
// frame to frame.
void HandMove::Show() {
    for (int i = 0; i < int(line.size()); ++i)
        if (zv::SpriteRenderer* s = Segment(i)) s->color.a = SegmentAlpha(i) * faint_;
    if (auto* finger = GetComponent<zv::SpriteRenderer>()) finger->color.a = fingerAlpha_ * faint_;
}

void HandMove::OnFrame() {
    if (!ready_) return;
    float target = zv::Input::TouchCount() > 0 ? kFaint : 1.0f;
    // A full fade covers 0.75 in 0.2 s, so 3.75 a second: a 0.02 s frame changes faint_ by 0.075.
    float rate = (1 - kFaint) / kFadeTime * zv::Time::DeltaTime();
    faint_ = faint_ < target ? std::min(target, faint_ + rate) : std::max(target, faint_ - rate);
    Step();
    if (ready_) Show();
}

// Points are checked again each frame because Local dereferences them. Losing one ends the
// demonstration for good, as nothing sets ready_ again.
void HandMove::Step() {
    if (!std::all_of(point.begin(), point.end(), [](const zv::Ref<zv::Object>& p) { return bool(p); })) {
        MyDebug::LogWarning("HandMove: a path point is gone; the demonstration stops", GetObject());
        ready_ = false;
        return;
    }
    float dt = zv::Time::DeltaTime();
    if (delay > 0) {
        delay -= dt;
        return;
    }
    int last = int(point.size()) - 1;
    if (!Near(last)) {
        for (int i = 0; i < int(line.size()); ++i) SetSegmentAlpha(i, 1);
        zv::Vec3 scale = t->LocalScale();
        // Each frame closes a tenth of the gap to full size, so growing from zero takes 38 frames
        // before the travel starts.
        if (scale.x < 0.98f) {
            t->SetLocalScale(zv::Vec3::Lerp(scale, zv::Vec3::One(), 0.1f));
            return;
        }
        zv::Vec3 from = point[size_t(currentP - 1)]->Position();
        if (zv::SpriteRenderer* s = Segment(currentP - 1)) {
            zv::Vec2 toHand = (t->Position() - from).xy();
            s->size = {toHand.Length(), kSegmentWidth};
            s->Obj().SetRight(toHand);
        }
        t->SetUp((Local(currentP - 1) - Local(currentP)).xy());
        // Nearing the last point leaves this branch before currentP can advance again, which keeps
        // it a valid index.
        if (!Near(currentP)) t->SetLocalPosition(zv::Vec3::MoveTowards(t->LocalPosition(), Local(currentP), kStep));
        else currentP += 1;
        return;
    }
    if (delay2 > 0) {
        delay2 -= dt;
        // Grows the hand by 0.8% a frame (0.1 * 0.08) for as long as delay2 lasts.
        t->SetLocalScale(zv::Vec3::Lerp(t->LocalScale(), t->LocalScale() * 1.1f, 0.08f));
        return;
    }
    t->SetLocalScale(zv::Vec3::Lerp(t->LocalScale(), zv::Vec3{}, 0.08f));
    for (int i = 0; i < int(line.size()); ++i) SetSegmentAlpha(i, zv::Lerp(SegmentAlpha(i), 0, 0.08f));
    // The first segment's alpha times the fade: losing 8% a frame, it falls from 1 to below 0.02
    // in 47 frames. With no first segment the round restarts at once.
    if (!Segment(0) || SegmentAlpha(0) < 0.02f) {
        // Every segment starts again from nothing: one left at its length would hang in the air
        // ahead of the hand when the next round shows them.
        for (int i = 0; i < int(line.size()); ++i)
            if (zv::SpriteRenderer* s = Segment(i)) s->size = {0, kSegmentWidth};
        t->SetLocalPosition(Local(0));
        t->SetLocalScale({0, 0, 0});
        currentP = 1;
        // Later rounds wait half a second at both ends, whatever the fields held for the first.
        delay = 0.5f;
        delay2 = 0.5f;
    }
}
