/*
 * Reads a timed script of touches, taps, keys, pauses and clock jumps, checks it in full, then
 * plays it into the running app. Load hands a file's text to Parse, which fills events_ only when
 * every line is good. After that FeedAt, called once a frame, moves next_ through the events that
 * are due and gives each to Perform. Times count from origin_, which LevelStarted moves when the
 * script follows levels. A press spans two frames: Perform sends the down and leaves the up in
 * pendingUp_, and the next FeedAt sends it before anything else.
 */
#include "engine/script/TouchScript.h"

#include "engine/core/Assets.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/os/DeviceClock.h"
#include "engine/script/PressTargets.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zv {

namespace {

// Parse refuses points outside this area; the edges 1080 and 1920 themselves are allowed. Its
// error message spells the size out, so the two must change together.
constexpr float kScreenWidth = 1080, kScreenHeight = 1920;

// Carriage returns count as blanks, so files with Windows line ends parse the same. No word is
// ever empty, which lets callers look at a word's first character without checking.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// A plain decimal number: digits, an optional point and digits, an optional leading minus.
// No exponents, hex, "inf" or "nan": a script is written by hand or by the bot, never like that.
bool ToNumber(const std::string& s, double& out) {
    // The form is checked by hand first because from_chars alone would take exponents, "inf" and
    // "nan". A lone "-" fails for lack of digits, and "1.2.3" fails at its second point.
    size_t i = s[0] == '-' ? 1 : 0, digits = 0, points = 0;
    for (size_t k = i; k < s.size(); ++k) {
        if (s[k] >= '0' && s[k] <= '9') ++digits;
        else if (s[k] == '.' && ++points == 1) continue;
        else return false;
    }
    if (digits == 0) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word must have been used and the value must fit a double. Unlike strtod,
    // from_chars ignores the locale, so the decimal point is the same on every machine.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

const char* kFormats = "\"SECONDS down|move|up X Y\", \"SECONDS press PATH\", \"SECONDS back\", "
                       "\"SECONDS pause\", \"SECONDS resume\" or \"SECONDS clock yyyy-MM-dd HH:mm:ss\"";

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

} // namespace

const char* TouchScript::KindName(Kind kind) {
    switch (kind) {
    case Kind::Down: return "down";
    case Kind::Move: return "move";
    case Kind::Up: return "up";
    case Kind::Press: return "press";
    case Kind::Back: return "back";
    case Kind::Pause: return "pause";
    case Kind::Resume: return "resume";
    case Kind::Clock: return "clock";
    }
    return "?";
}

bool TouchScript::Parse(const std::string& input, std::string* error) {
    // The old script goes first, including a release still owed. New events gather in a local
    // list, so a bad line anywhere leaves the script empty rather than half loaded.
    events_.clear();
    next_ = 0;
    pendingUp_.reset();
    std::vector<Event> events;
    std::string text = input;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3); // editors on other systems add a BOM
    int pausedAt = 0;                                          // the line of the pause still in force
    size_t start = 0;
    int n = 0;
    // It returns false so that callers can return its result directly, and it reads n by
    // reference, so the message names the current line.
    auto fail = [&](const std::string& what) {
        if (error) *error = "line " + std::to_string(n) + ": " + what;
        return false;
    };
    // With <= a last line without a newline is read like the others. Text that ends in a newline
    // gives one more, empty line, which is skipped; then start lies past the size and the loop
    // ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++n;
        std::vector<std::string> w = Words(line);
        // Blank lines and # comments have been counted already, so the numbers in messages match
        // what an editor shows.
        if (w.empty() || w[0][0] == '#') continue;
        Event e;
        e.line = n;
        if (!ToNumber(w[0], e.time) || e.time < 0)
            return fail(Quoted(w[0]) + " is not a time in seconds (0 or more); expected " + kFormats);
        if (w.size() < 2) return fail("a time and nothing to do; expected " + std::string(kFormats));
        const std::string& kind = w[1];
        // Both too few and too many words are errors, and the first surplus word is quoted: "3
        // back now" has three words where two are expected, so the message names "now".
        auto expectWords = [&](size_t count, const char* form) {
            if (w.size() < count) return fail(std::string("expected \"") + form + "\"");
            if (w.size() > count) return fail("unexpected " + Quoted(w[count]) + " after \"" + form + "\"");
            return true;
        };
        if (kind == "down" || kind == "move" || kind == "up") {
            e.kind = kind == "down" ? Kind::Down : kind == "move" ? Kind::Move : Kind::Up;
            std::string form = "SECONDS " + kind + " X Y";
            if (!expectWords(4, form.c_str())) return false;
            double x = 0, y = 0;
            if (!ToNumber(w[2], x) || !ToNumber(w[3], y))
                return fail("expected \"" + form + "\" with X and Y numbers, got " + Quoted(w[2] + " " + w[3]));
            if (x < 0 || x > kScreenWidth || y < 0 || y > kScreenHeight)
                return fail("the point " + w[2] + " " + w[3] + " is off the 1080x1920 screen");
            e.position = {float(x), float(y)};
        } else if (kind == "press") {
            // The rest of the line is the path: object names may hold spaces ("Main Camera").
            size_t at = line.find("press");
            // The path is cut from the raw line because splitting into words would lose the exact
            // spacing inside names. The word before is a number, so the first "press" found is the
            // kind itself. In "2 press Main Camera" it is at 2, and the text from 7 on is trimmed
            // to "Main Camera".
            std::string path = line.substr(at + 5);
            size_t a = path.find_first_not_of(" \t\r"), b = path.find_last_not_of(" \t\r");
            if (a == std::string::npos)
                return fail("expected \"SECONDS press PATH\" with a scene path such as Canvas/Home/PlayButton");
            e.kind = Kind::Press;
            e.path = path.substr(a, b - a + 1);
        } else if (kind == "back" || kind == "pause" || kind == "resume") {
            e.kind = kind == "back" ? Kind::Back : kind == "pause" ? Kind::Pause : Kind::Resume;
            std::string form = "SECONDS " + kind;
            if (!expectWords(2, form.c_str())) return false;
        } else if (kind == "clock") {
            // The date and the time of day are separate words, which makes four in all; they are
            // joined again for DateTime::Parse.
            if (!expectWords(4, "SECONDS clock yyyy-MM-dd HH:mm:ss")) return false;
            auto t = DateTime::Parse(w[2] + " " + w[3]);
            if (!t)
                return fail("expected \"SECONDS clock yyyy-MM-dd HH:mm:ss\" with a real date and time, got " +
                            Quoted(w[2] + " " + w[3]));
            e.kind = Kind::Clock;
            e.clock = *t;
        } else {
            return fail("unknown line kind " + Quoted(kind) + "; expected " + kFormats);
        }
        // Equal times are allowed and keep their order in the file. FeedAt stops at the first
        // event that is not yet due, so it relies on this order.
        if (!events.empty() && e.time < events.back().time)
            return fail("the time " + w[0] + " comes before the line above's; times must not go backwards");
        // In the background there is no screen to touch and no back key; the clock can still change.
        bool touches = e.kind != Kind::Clock && e.kind != Kind::Pause && e.kind != Kind::Resume;
        // pausedAt is also the flag: lines count from 1, so 0 means the app is in the foreground.
        if (pausedAt && touches)
            return fail(std::string(KindName(e.kind)) + " while the app is in the background (paused on line " +
                        std::to_string(pausedAt) + ")");
        if (e.kind == Kind::Pause && pausedAt)
            return fail("pause while the app is already in the background (paused on line " +
                        std::to_string(pausedAt) + ")");
        if (e.kind == Kind::Resume && !pausedAt) return fail("resume without a pause before it");
        // The state changes only after the checks above have used the old value. A script may end
        // while still paused.
        if (e.kind == Kind::Pause) pausedAt = n;
        if (e.kind == Kind::Resume) pausedAt = 0;
        events.push_back(std::move(e));
    }
    events_ = std::move(events);
    return true;
}

bool TouchScript::Load(const std::string& path, std::string* error) {
    std::string text;
    if (!Assets::ReadText(path, text, error)) return false;
    if (!Parse(text, error)) {
        // Parse knows only line numbers, so the file's path is put in front of its message.
        if (error) *error = path + ": " + *error;
        return false;
    }
    return true;
}

void TouchScript::LevelStarted(double now) {
    // Said in both bases: it is what a tester needs to write the next lines of a run-time script.
    char at[32];
    std::snprintf(at, sizeof at, "%.6f", now); // enough to shift level lines exactly
    if (base_ != ScriptTimeBase::Level) {
        Log::Info(std::string("script: a level started at ") + at + " s of the run");
        return;
    }
    Log::Info(std::string("script: a level started at ") + at + " s of the run; the script starts over");
    // Starting over moves the zero point and goes back to the first event. pendingUp_ is left
    // alone, so a press made just before the level started still gets its release.
    origin_ = now;
    next_ = 0;
}

void TouchScript::FeedAt(double now) {
    // The release goes out before any new event and at the point of the press, even if the element
    // has moved since. Otherwise a following down could arrive while the finger is still down.
    if (pendingUp_) {
        Input::PushPointer(0, PointerEvent::Up, *pendingUp_);
        pendingUp_.reset();
    }
    double elapsed = now - origin_;
    // With an origin of 12.5 and now at 14.0, lines up to 1.5 are due. The small tolerance keeps a
    // line from slipping a frame when the subtraction rounds just below its time. After a long
    // frame several lines run in one call, in order.
    while (next_ < events_.size() && events_[next_].time <= elapsed + 1e-9) {
        // next_ moves on before the event is performed, so a press that ends the loop is not
        // repeated in the next frame.
        const Event& e = events_[next_++];
        if (!Perform(e)) break;
    }
}

bool TouchScript::Perform(const Event& e) {
    std::string where = "script line " + std::to_string(e.line) + ": ";
    switch (e.kind) {
    case Kind::Down: Input::PushPointer(0, PointerEvent::Down, e.position); return true;
    case Kind::Move: Input::PushPointer(0, PointerEvent::Move, e.position); return true;
    case Kind::Up: Input::PushPointer(0, PointerEvent::Up, e.position); return true;
    case Kind::Press: {
        std::string why;
        // The path is looked up when the line is due, not when the script is parsed, because the
        // object may not exist or be active before then.
        std::optional<Vec2> at = PressTargets::Locate(e.path, &why);
        if (!at) {
            Log::Warning(where + "press " + e.path + " skipped: " + why);
            // A target that cannot be found does not stop the script: nothing was pressed, so no
            // release is owed and later lines may run in this frame.
            return true;
        }
        Log::Info(where + "press " + e.path + " at " + std::to_string(int(std::lround(at->x))) + " " +
                  std::to_string(int(std::lround(at->y))));
        Input::PushPointer(0, PointerEvent::Down, *at);
        pendingUp_ = *at;
        return false; // the release comes next frame; later lines wait for it
    }
    case Kind::Back:
        Log::Info(where + "back");
        Input::PushBackKey();
        return true;
    case Kind::Pause:
    case Kind::Resume:
        Log::Info(where + KindName(e.kind));
        // Pause and resume differ only in the flag passed on. Without a current world the line is
        // logged and has no other effect.
        if (World::HasCurrent()) World::Current().SetAppPaused(e.kind == Kind::Pause);
        return true;
    case Kind::Clock:
        // JumpTo can refuse. The script then goes on with the clock as it was, and the log says
        // so.
        if (DeviceClock::JumpTo(e.clock)) Log::Info(where + "the device clock is now " + e.clock.Format());
        else Log::Warning(where + "the device clock cannot be moved in this run; clock " + e.clock.Format() + " skipped");
        return true;
    }
    return true;
}

} // namespace zv
