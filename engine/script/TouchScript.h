#pragma once
// A script of what a player does to the phone, one line per thing at a time in seconds (the README
// has the whole format):
//   SECONDS down|move|up X Y            the first finger, in logical screen pixels (y down)
//   SECONDS press PATH                  a tap at the centre of the UI element or collider at PATH
//   SECONDS back                        the back key
//   SECONDS pause | resume              the app goes to the background and comes back
//   SECONDS clock yyyy-MM-dd HH:mm:ss   the device clock jumps there
// Times are unscaled seconds, so a script goes on while a dialog holds the time scale at 0. They
// count from each level set-up (the level controller calls LevelStarted) or, with the run time
// base, from the start of the run and never rewind.
//
// Everything goes through the paths a phone uses: touches into Input (a press is a down and, one
// frame later, an up, so a covered button is not pressed), the back key into Input, pause and
// resume into World::SetAppPaused, the clock into DeviceClock::JumpTo.
#include "engine/core/Math.h"
#include "engine/os/DateTime.h"

#include <optional>
#include <string>
#include <vector>

namespace zv {

enum class ScriptTimeBase { Level, Run };

class TouchScript {
public:
    enum class Kind { Down, Move, Up, Press, Back, Pause, Resume, Clock };
    struct Event {
        double time = 0;
        Kind kind = Kind::Down;
        Vec2 position{};    // down, move, up
        std::string path;   // press
        DateTime clock{};   // clock
        int line = 0;       // in the file, for messages
    };

    // Returns false and fills error ("line 3: ...") on a bad line; the script is then empty.
    bool Parse(const std::string& text, std::string* error);
    bool Load(const std::string& path, std::string* error);

    void SetTimeBase(ScriptTimeBase base) { base_ = base; }
    ScriptTimeBase TimeBase() const { return base_; }
    // A level was set up at `now` (unscaled seconds): with the level time base the script starts
    // over from there.
    void LevelStarted(double now);
    // Does every line due by `now` (unscaled seconds since the run started). Called once a frame,
    // before the frame.
    void FeedAt(double now);

    // The script of this run, if any (set by the app).
    static TouchScript*& Active() {
        static TouchScript* s = nullptr;
        return s;
    }
    bool Finished() const { return next_ >= events_.size() && !pendingUp_; }
    // The next line still to come, if any (for the end-of-run note).
    const Event* Next() const { return next_ < events_.size() ? &events_[next_] : nullptr; }
    const std::vector<Event>& Events() const { return events_; }

    static const char* KindName(Kind kind);

private:
    std::vector<Event> events_;
    size_t next_ = 0;
    double origin_ = 0;
    ScriptTimeBase base_ = ScriptTimeBase::Level;
    std::optional<Vec2> pendingUp_; // the release of a press, due next frame

    // Returns false when the lines after this one must wait for the next frame.
    bool Perform(const Event& e);
};

} // namespace zv
