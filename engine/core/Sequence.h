#pragma once
// Timed sequences as C++20 coroutines. A sequence is a function returning Seq that awaits:
//   co_await Wait(0.5f);            seconds of game time (frozen while the time scale is 0)
//   co_await WaitUnscaled(1.0f);    seconds of real time
//   co_await NextFrame();           one frame
//   co_await NextPhysicsStep();     after the next physics step's simulation and contact calls
//   co_await Until([&] { ... });    a condition, tested now and then once a frame
//   co_await EndOfFrame();          after rendering
//   co_await OtherSequence();       another sequence, run in place until it ends
// Started through Component::StartSequence, it runs at once up to its first wait.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace zv {

class Component;
struct SeqTask;

enum class WaitKind { None, Seconds, UnscaledSeconds, Frame, PhysicsStep, Condition, EndOfFrame };

struct SeqPromise;

class [[nodiscard]] Seq {
public:
    using promise_type = SeqPromise;
    using Handle = std::coroutine_handle<SeqPromise>;

    Seq() = default;
    explicit Seq(Handle h) : h_(h) {}
    Seq(Seq&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Seq& operator=(Seq&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    ~Seq() {
        if (h_) h_.destroy();
    }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // Awaiting a sequence from another runs it in place.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle h_;
};

struct SeqPromise {
    SeqTask* task = nullptr;
    Seq get_return_object() { return Seq(Seq::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Seq::Handle h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

// One running sequence with its stack of nested sequences.
struct SeqTask {
    uint64_t id = 0;
    Component* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    Seq::Handle root;
    Seq::Handle leaf;
    WaitKind wait = WaitKind::None;
    double until = 0;          // for seconds waits: the clock value to reach
    int64_t setFrame = 0;      // frame in which the wait began
    std::function<bool()> condition;
    bool done = false;
    bool stopped = false;
    bool running = false;
    bool counted = false;            // taken off the owner's count
    std::vector<Seq::Handle> stack;  // parents of the running nested sequence
};

// Returned by StartSequence; stops that sequence when passed to StopSequence.
struct SeqHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

struct WaitAwaiter {
    WaitKind kind;
    float seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const {
        return kind == WaitKind::Condition && condition && condition();
    }
    void await_suspend(Seq::Handle h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(float seconds) { return {WaitKind::Seconds, seconds, {}}; }
inline WaitAwaiter WaitUnscaled(float seconds) { return {WaitKind::UnscaledSeconds, seconds, {}}; }
inline WaitAwaiter NextFrame() { return {WaitKind::Frame, 0, {}}; }
inline WaitAwaiter NextPhysicsStep() { return {WaitKind::PhysicsStep, 0, {}}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline WaitAwaiter Until(std::function<bool()> condition) {
    return {WaitKind::Condition, 0, std::move(condition)};
}
inline WaitAwaiter While(std::function<bool()> condition) {
    return {WaitKind::Condition, 0, [c = std::move(condition)] { return !c(); }};
}

} // namespace zv
