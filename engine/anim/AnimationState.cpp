/*
 * Advances each track's playback clock, starts queued animations on time, and poses a skeleton
 * from the current entries. Requests look up the animation first, then the track, and change
 * nothing if either fails. A queued entry stores its start on the clock of whatever precedes it,
 * so handing over is a comparison of two times. Update moves only clocks and queues; Apply must
 * follow for the skeleton to show the result.
 */
#include "engine/anim/AnimationState.h"

#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"

namespace zv {
namespace {

// CurrentName returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoName;

// When an entry queued behind `prev` starts, in prev's own seconds. `prevTime` is how far prev
// has played (0 when prev is itself still waiting in the queue).
double StartAfter(const TrackEntry& prev, double prevTime, float delay) {
    double d = prev.animation->duration;
    // A delay that has already passed becomes "now": delay 1 with prev at 3 s gives 3, and the
    // next update starts the entry.
    if (delay > 0) return std::max<double>(delay, prevTime);
    if (!prev.loop) return std::max(d, prevTime);
    if (d <= 0) return prevTime;
    // With d = 2 and prevTime = 4.5 this gives 2 * (2 + 1) = 6. Exactly on a boundary, at 4, it
    // also gives 6, so a whole further loop plays.
    return d * (std::floor(prevTime / d) + 1); // end of the loop in progress
}

} // namespace

float TrackEntry::AnimationTime() const {
    double d = animation->duration;
    if (d <= 0) return 0;
    return float(loop ? std::fmod(time, d) : std::min(time, d));
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

const Animation* AnimationState::Lookup(std::string_view name, const char* what) const {
    const Animation* anim = data_ ? data_->FindAnimation(name) : nullptr;
    if (!anim)
        Log::Warning(std::string(data_ ? data_->source : "(no skeleton)") + ": " + what +
                     ": no animation named \"" + std::string(name) + "\"; nothing changed");
    return anim;
}

AnimationState::Track* AnimationState::TrackAt(int track, const char* what) {
    if (track < 0 || track >= kMaxTracks) {
        Log::Warning(std::string(what) + ": track " + std::to_string(track) + " is out of range 0.." +
                     std::to_string(kMaxTracks - 1));
        return nullptr;
    }
    // Growing can reallocate tracks_, so entry pointers from Current must not be kept across this
    // call.
    if (size_t(track) >= tracks_.size()) tracks_.resize(size_t(track) + 1);
    return &tracks_[size_t(track)];
}

const AnimationState::Track* AnimationState::TrackAt(int track) const {
    if (track < 0 || size_t(track) >= tracks_.size()) return nullptr;
    return &tracks_[size_t(track)];
}

bool AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const Animation* anim = Lookup(name, "SetAnimation");
    Track* t = anim ? TrackAt(track, "SetAnimation") : nullptr;
    if (!t) return false;
    t->queue.clear();
    t->idleTime = 0;
    t->current = TrackEntry{anim, loop, 0, 0, 0};
    t->hasCurrent = true;
    return true;
}

bool AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    const Animation* anim = Lookup(name, "AddAnimation");
    Track* t = anim ? TrackAt(track, "AddAnimation") : nullptr;
    if (!t) return false;
    if (!std::isfinite(delay)) delay = 0;
    TrackEntry entry{anim, loop, delay, 0, 0};
    if (!t->hasCurrent && t->queue.empty()) {
        if (delay <= 0) {
            t->current = entry;
            t->hasCurrent = true;
            return true;
        }
        t->idleTime = 0;
        // With nothing before it, the entry is timed against idleTime, which was just reset to 0.
        entry.startAt = delay;
    } else if (t->queue.empty()) {
        entry.startAt = StartAfter(t->current, t->current.time, delay);
    } else {
        // The last queued entry hasn't started, so its played time is 0; if it loops, it plays
        // exactly one loop before this one.
        entry.startAt = StartAfter(t->queue.back(), 0, delay);
    }
    t->queue.push_back(entry);
    return true;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || size_t(track) >= tracks_.size()) return;
    tracks_[size_t(track)] = Track{};
}

void AnimationState::ClearTracks() {
    tracks_.clear();
}

const std::string& AnimationState::CurrentName(int track) const {
    const TrackEntry* e = Current(track);
    return e ? e->Name() : kNoName;
}

const TrackEntry* AnimationState::Current(int track) const {
    const Track* t = TrackAt(track);
    return t && t->hasCurrent ? &t->current : nullptr;
}

size_t AnimationState::QueuedCount(int track) const {
    const Track* t = TrackAt(track);
    return t ? t->queue.size() : 0;
}

void AnimationState::Advance(Track& t, double dt) {
    double remaining = dt;
    // Each pass either ends the frame or starts one queued entry, so this ends.
    for (;;) {
        double clock = t.hasCurrent ? t.current.time : t.idleTime;
        if (t.queue.empty() || clock + remaining < t.queue.front().startAt) {
            (t.hasCurrent ? t.current.time : t.idleTime) += remaining;
            return;
        }
        // Only the time up to the start is used up. With the clock at 1.8, a start at 2 and 0.5 s
        // remaining, the new entry begins at 0 and the next pass gives it the other 0.3 s.
        remaining -= std::max(0.0, t.queue.front().startAt - clock);
        t.current = t.queue.front();
        t.current.time = 0;
        t.hasCurrent = true;
        t.queue.pop_front();
        t.idleTime = 0;
    }
}

void AnimationState::Update(float dt) {
    double step = double(dt) * double(timeScale_);
    if (!std::isfinite(step) || step < 0) step = 0;
    for (Track& t : tracks_)
        Advance(t, step);
}

bool AnimationState::Moving() const {
    // Negated so that a NaN scale also counts as still, matching the zero step Update takes for
    // it.
    if (!(timeScale_ > 0)) return false;
    for (const Track& t : tracks_)
        if (!t.queue.empty() || (t.hasCurrent && (t.current.loop || !t.current.IsComplete()))) return true;
    return false;
}

void AnimationState::Apply(Skeleton& skeleton) const {
    // Animations write only what they key, so without this reset, values from an earlier animation
    // would linger.
    skeleton.SetToSetupPose();
    for (const Track& t : tracks_)
        if (t.hasCurrent) t.current.animation->Apply(skeleton, t.current.AnimationTime());
}

} // namespace zv
