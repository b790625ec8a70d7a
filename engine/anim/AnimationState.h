#pragma once
// Plays animations of one SkeletonData on numbered tracks, each with a current entry and a queue.
//
// Queue rules (the game's "already plays" checks depend on them):
// - A queued entry becomes current when it starts.
// - delay <= 0: it starts when the entry before it reaches its end; for a looping one, at the end
//   of the loop in progress. delay > 0: it starts that many seconds after the entry before it started.
// - A finished non-looping entry with nothing queued stays current, holding its last pose.
// - SetAnimation replaces the current entry and clears the queue. Unknown names log a warning and
//   change nothing. An empty track has no current name.
// - Time carries over exactly: a frame that jumps past a start advances the new entry by the rest.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace zv {

class Skeleton;

struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = false;
    float delay = 0;
    // Seconds since the entry started (keeps growing past the end; Apply wraps or clamps it).
    double time = 0;
    // For a queued entry: when it starts, in seconds of the entry before it (or of the track's
    // idle time on an empty track).
    double startAt = 0;

    const std::string& Name() const { return animation->name; }
    // True once a non-looping entry has reached its end.
    bool IsComplete() const { return !loop && time >= animation->duration; }
    // Time within the animation: wrapped for a loop, held at the end otherwise.
    float AnimationTime() const;
};

class AnimationState {
  public:
    // Tracks beyond this are refused, so a bad index can't allocate without bound.
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    bool SetAnimation(int track, std::string_view name, bool loop);
    // On an empty track the entry becomes current at once when delay <= 0, otherwise after delay s.
    bool AddAnimation(int track, std::string_view name, bool loop, float delay);
    void ClearTrack(int track);
    void ClearTracks();

    // Empty when the track has no current entry.
    const std::string& CurrentName(int track) const;
    const TrackEntry* Current(int track) const;
    size_t QueuedCount(int track) const;

    // Advances every track by dt * TimeScale(); a negative or non-finite dt counts as 0.
    void Update(float dt);
    // Poses from scratch: the setup pose, then each track's current entry in track order, so a
    // higher track overrides what it keys.
    void Apply(Skeleton& skeleton) const;

    void SetTimeScale(float scale) { timeScale_ = scale; }
    float TimeScale() const { return timeScale_; }
    // Whether updating can still change the pose: a track playing a loop or an entry not yet at
    // its end, or an entry waiting in a queue; never at time scale 0.
    bool Moving() const;

  private:
    struct Track {
        bool hasCurrent = false;
        TrackEntry current;
        std::deque<TrackEntry> queue;
        double idleTime = 0; // time spent empty while something waits in the queue
    };

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    float timeScale_ = 1;

    const Animation* Lookup(std::string_view name, const char* what) const;
    Track* TrackAt(int track, const char* what);
    const Track* TrackAt(int track) const;
    static void Advance(Track& t, double dt);
};

} // namespace zv
