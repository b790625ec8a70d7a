/*
 * Gives static access to the current world's TimeState and measures real frame lengths for
 * RealFrameClock.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

#include <chrono>
#include <thread>

namespace zv {

namespace {
TimeState g_fallback;
// Without a world, reads and writes go to g_fallback; values set there are not carried into a
// world created later.
TimeState& S() { return World::HasCurrent() ? World::Current().time : g_fallback; }
double Now() {
    using namespace std::chrono;
    // The steady clock never runs backwards when the system time is changed.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

float Time::DeltaTime() { return S().inPhysicsStep ? S().fixedDeltaTime : S().deltaTime; }
float Time::UnscaledDeltaTime() { return S().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return S().fixedDeltaTime; }
float Time::TimeScale() { return S().timeScale; }
void Time::SetTimeScale(float scale) { S().timeScale = scale < 0 ? 0 : scale; }
double Time::SinceStart() { return S().time; }
double Time::UnscaledSinceStart() { return S().unscaledTime; }
int64_t Time::FrameCount() { return S().frameCount; }
int Time::TargetFrameRate() { return S().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
TimeState& Time::State() { return S(); }

RealFrameClock::RealFrameClock() : last_(Now()) {}

double RealFrameClock::NextFrame(int targetFrameRate) {
    if (targetFrameRate > 0) {
        // The deadline counts from the last frame's actual end, so a late frame isn't made up by
        // shorter ones. At 50 fps it lies 0.02 s after last_.
        double next = last_ + 1.0 / targetFrameRate;
        double now = Now();
        if (next > now) std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
    }
    double now = Now();
    double dt = now - last_;
    last_ = now;
    // Keeps the frame length above zero even when two readings are equal.
    return dt > 0 ? dt : 1e-4;
}

} // namespace zv
