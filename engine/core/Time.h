#pragma once
// Time of the running world. Read through the static accessors; the World owns the state.
#include <cstdint>

namespace zv {

struct TimeState {
    float deltaTime = 0;          // scaled frame time, capped by maximumDeltaTime
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f; // one physics step
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxStepsPerFrame = 8;
    double time = 0;              // game time since start
    double unscaledTime = 0;
    double fixedTime = 0;
    int64_t frameCount = 0;
    int64_t stepCount = 0;
    int targetFrameRate = -1;
    bool inPhysicsStep = false;
};

class Time {
public:
    // Inside a physics step the frame time is the step time.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static double SinceStart();
    static double UnscaledSinceStart();
    static int64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static TimeState& State();
};

// Where a frame's unscaled time comes from: real time in the window, a fixed 1/60 s headless.
class IFrameClock {
public:
    virtual ~IFrameClock() = default;
    // Seconds since the previous call (the first call returns the first frame's length).
    virtual double NextFrame(int targetFrameRate) = 0;
};

class VirtualFrameClock : public IFrameClock {
public:
    explicit VirtualFrameClock(double step = 1.0 / 60.0) : step_(step) {}
    double NextFrame(int) override { return step_; }
    void SetStep(double s) { step_ = s; }

private:
    double step_;
};

class RealFrameClock : public IFrameClock {
public:
    RealFrameClock();
    // Sleeps to hold the target frame rate, then returns the real time since the last frame.
    double NextFrame(int targetFrameRate) override;

private:
    double last_;
};

} // namespace zv
