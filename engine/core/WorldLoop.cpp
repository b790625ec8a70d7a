// The frame loop and the timed sequences.
//
// One frame, in this order (tests pin it):
//  1. pending OnFirstFrame calls of components created or enabled since the last frame
//  2. input is sampled: touches with phases, mouse, back key; the whole frame sees this snapshot
//  3. physics steps, 0..maxStepsPerFrame, from an accumulator of game (scaled) time; none at time
//     scale 0. Each step: a) OnPhysicsStep calls (frame time reads as the step time)
//     b) the simulation and c) its contact calls (the physics subsystem) d) sequences waiting
//     for a physics step
//  4. pointer press/release messages to colliders
//  5. OnFrame calls, then the UI event system (button clicks)
//  6. sequences waiting for a frame, seconds or a condition; delayed calls that are due
//  7. OnAfterFrame calls; animators, tweens and skeletons advance
//  8. render, then the immediate-mode GUI pass
//  9. sequences waiting for the end of the frame
// 10. destroys requested during the frame; a scene load that may activate does so
// While the app is in the background (SetAppPaused) a frame only moves the unscaled clock, as on a
// phone, where nothing of the game runs then but the device's time goes on.
#include "engine/core/Assets.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

namespace zv {

// ---------------------------------------------------------------------------------------------
// Sequences

std::coroutine_handle<> Seq::await_suspend(Handle parent) noexcept {
    SeqTask* task = parent.promise().task;
    h_.promise().task = task;
    task->stack.push_back(parent);
    task->leaf = h_;
    return h_; // run the child at once, in place
}

std::coroutine_handle<> SeqPromise::FinalAwaiter::await_suspend(Seq::Handle h) noexcept {
    SeqTask* task = h.promise().task;
    if (!task) return std::noop_coroutine();
    if (h == task->root || task->stack.empty()) {
        task->done = true;
        task->leaf = {};
        return std::noop_coroutine();
    }
    // A nested sequence ended: its parent goes on at once (the parent's frame owns the child).
    Seq::Handle parent = task->stack.back();
    task->stack.pop_back();
    task->leaf = parent;
    if (task->stopped) return std::noop_coroutine();
    return parent;
}

void SeqPromise::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("a timed sequence failed: ") + e.what());
    } catch (...) {
        Log::Error("a timed sequence failed");
    }
    if (task) task->stopped = true;
}

void WaitAwaiter::await_suspend(Seq::Handle h) {
    SeqTask* task = h.promise().task;
    if (!task) return;
    task->leaf = h;
    World::Current().SetWait(task, kind, seconds, condition);
}

void World::SetWait(SeqTask* task, WaitKind kind, float seconds, std::function<bool()> condition) {
    task->wait = kind;
    task->setFrame = time.frameCount;
    task->condition = std::move(condition);
    if (kind == WaitKind::Seconds) task->until = time.time + seconds;
    else if (kind == WaitKind::UnscaledSeconds) task->until = time.unscaledTime + seconds;
}

SeqHandle World::StartSequence(Component* owner, Seq seq) {
    if (!owner || !owner->object_ || !owner->object_->ActiveInHierarchy() || owner->destroyRequested_) {
        Log::Warning("a sequence was not started: " +
                     (owner && owner->object_ ? owner->object_->Describe() : std::string("?")) +
                     " is not active");
        return {};
    }
    auto h = seq.Release();
    if (!h) return {};
    auto task = std::make_unique<SeqTask>();
    task->id = nextTaskId_++;
    task->owner = owner;
    task->ownerLife = owner->life_;
    task->root = h;
    task->leaf = h;
    h.promise().task = task.get();
    SeqTask* raw = task.get();
    tasks_.push_back(std::move(task));
    ++owner->sequenceCount_;
    Resume(raw);
    return {raw->id};
}

void World::Resume(SeqTask* task) {
    if (task->done || task->stopped || !task->leaf) return;
    task->wait = WaitKind::None;
    task->running = true;
    task->leaf.resume(); // runs until the next wait, the end, or a stop
    task->running = false;
    if (task->stopped || task->done) FinishTask(task);
}

void World::FinishTask(SeqTask* task) {
    if (!task->counted) {
        task->counted = true;
        if (task->ownerLife && task->ownerLife->alive && task->owner->sequenceCount_ > 0)
            --task->owner->sequenceCount_;
    }
    task->done = true;
    task->wait = WaitKind::None;
}

void World::StopSequence(Component* owner, SeqHandle h) {
    for (auto& t : tasks_)
        if (t->id == h.id && t->owner == owner && !t->done) {
            t->stopped = true;
            if (!t->running) FinishTask(t.get());
        }
}

void World::StopSequences(Component* owner) {
    for (auto& t : tasks_)
        if (t->owner == owner && !t->done) {
            t->stopped = true;
            if (!t->running) FinishTask(t.get());
        }
}

void World::KillTasksOf(Component* c) { StopSequences(c); }

int World::CountSequences(const Component* owner) const {
    int n = 0;
    for (auto& t : tasks_)
        if (t->owner == owner && !t->done && !t->stopped) ++n;
    return n;
}

size_t World::LiveSequenceCount() const {
    size_t n = 0;
    for (auto& t : tasks_)
        if (!t->done && !t->stopped) ++n;
    return n;
}

void World::CompactTasks() {
    auto it = std::remove_if(tasks_.begin(), tasks_.end(), [](const std::unique_ptr<SeqTask>& t) {
        if (!t->done || t->running) return false;
        if (t->root) t->root.destroy();
        t->root = {};
        return true;
    });
    tasks_.erase(it, tasks_.end());
}

void World::ResumeTasks(WaitKind kind) {
    size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        SeqTask* t = tasks_[i].get();
        if (t->done || t->stopped || t->running || t->wait != kind) continue;
        bool ready = false;
        switch (kind) {
        case WaitKind::Frame: ready = t->setFrame < time.frameCount; break;
        case WaitKind::Seconds: ready = t->setFrame < time.frameCount && time.time + 1e-6 >= t->until; break;
        case WaitKind::UnscaledSeconds:
            ready = t->setFrame < time.frameCount && time.unscaledTime + 1e-6 >= t->until;
            break;
        case WaitKind::Condition:
            try {
                ready = t->setFrame < time.frameCount && (!t->condition || t->condition());
            } catch (...) {
                Log::Error("a sequence's wait condition failed");
                t->stopped = true;
                FinishTask(t);
            }
            break;
        case WaitKind::PhysicsStep:
        case WaitKind::EndOfFrame: ready = true; break;
        case WaitKind::None: break;
        }
        if (ready) Resume(t);
    }
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

void World::Invoke(Component* target, const std::string& method, float seconds) {
    if (!target) return;
    delayed_.push_back({target, target->life_, method, time.time + std::max(0.0f, seconds), time.frameCount});
}

void World::CancelInvoke(Component* target, const std::string& method) {
    for (auto& d : delayed_)
        if (d.target == target && (method.empty() || d.method == method)) d.cancelled = true;
}

bool World::IsInvoking(const Component* target, const std::string& method) const {
    for (auto& d : delayed_)
        if (!d.cancelled && d.life->alive && d.target == target && (method.empty() || d.method == method))
            return true;
    return false;
}

void World::RunDelayedCalls() {
    // Calls scheduled by a call wait for the next pass.
    size_t n = delayed_.size();
    for (size_t i = 0; i < n; ++i) {
        DelayedCall d = delayed_[i];
        if (d.cancelled || !d.life->alive) {
            delayed_[i].cancelled = true;
            continue;
        }
        if (d.setFrame < time.frameCount && time.time + 1e-6 >= d.due) {
            delayed_[i].cancelled = true;
            Registry::Get().Call(d.target, d.method);
        }
    }
    std::erase_if(delayed_, [](const DelayedCall& d) { return d.cancelled || !d.life->alive; });
}

// ---------------------------------------------------------------------------------------------
// The frame

void World::RunFirstFrameCalls() {
    auto queue = std::move(firstFrameQueue_);
    firstFrameQueue_.clear();
    for (Component* c : queue) {
        c->firstFrameQueued_ = false;
        if (c->started_ || !c->IsActiveAndEnabled() || c->object_->IsDestroyRequested()) continue;
        c->started_ = true;
        Guard(c, "OnFirstFrame", [&] { c->OnFirstFrame(); });
        if (c->IsActiveAndEnabled() && !c->inLists_) {
            c->inLists_ = true;
            physicsList_.push_back(c);
            frameList_.push_back(c);
            afterFrameList_.push_back(c);
        }
    }
}

void World::RunList(std::vector<Component*>& list, unsigned usesBit, void (Component::*call)()) {
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        if (c->unused_ & usesBit) {
            list[i] = nullptr;
            continue;
        }
        if (!c->IsActiveAndEnabled()) continue;
        Guard(c, "update", [&] { (c->*call)(); });
        if (c->unused_ & usesBit) list[i] = nullptr;
    }
    std::erase(list, nullptr);
}

// Where a component stands in a walk of the loaded scenes: the scene, the root, each child index
// down, then the component's place on its object (negative, so an object's own components come
// before its children's).
static std::vector<int> HierarchyKey(const Component* c, const std::vector<Scene*>& loaded) {
    std::vector<int> key;
    const Object* o = c->GetObject();
    const auto& comps = o->Components();
    int ci = 0;
    while (ci < int(comps.size()) && comps[size_t(ci)].get() != c) ++ci;
    key.push_back(ci - int(comps.size()) - 1);
    const Object* root = o;
    for (const Object* p = o; p; p = p->Parent()) {
        key.push_back(p->SiblingIndex());
        root = p;
    }
    auto it = std::find(loaded.begin(), loaded.end(), root->GetScene());
    key.push_back(it == loaded.end() ? int(loaded.size()) : int(it - loaded.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

void World::SortAnimateList() {
    if (animateOrderVersion_ == Object::HierarchyVersion()) return;
    animateOrderVersion_ = Object::HierarchyVersion();
    if (animateList_.size() < 2) return;
    std::vector<Scene*> loaded = scenes_->Loaded();
    std::vector<std::pair<std::vector<int>, Component*>> keyed;
    keyed.reserve(animateList_.size());
    for (Component* c : animateList_) keyed.emplace_back(HierarchyKey(c, loaded), c);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) animateList_[i] = keyed[i].second;
}

void World::RunAnimateCalls() {
    SortAnimateList();
    // Who takes part is settled before the first call, as a walk would have found them.
    std::vector<Component*> pass;
    pass.swap(animatePass_);
    pass.clear();
    for (Component* c : animateList_)
        if (c->enabled_ && !c->destroyRequested_ && c->object_->activeInHierarchy_) pass.push_back(c);
    for (Component* c : pass) {
        if (!c->IsActiveAndEnabled()) continue;
        Guard(c, "Advance", [&] { c->OnAnimate(); });
    }
    pass.clear();
    animatePass_.swap(pass);
}

void World::RunPhysicsSteps() {
    accumulator_ += time.deltaTime;
    int steps = 0;
    const double step = time.fixedDeltaTime;
    while (time.timeScale > 0 && accumulator_ + 1e-7 >= step && steps < time.maxStepsPerFrame) {
        accumulator_ -= step;
        ++steps;
        ++time.stepCount;
        time.fixedTime += step;
        time.inPhysicsStep = true;
        Input::BeginPhysicsStep();
        RunList(physicsList_, Component::kUsesPhysicsStep, &Component::OnPhysicsStep);
        for (Subsystem* s : subsystems_) s->PhysicsSimulate(float(step));
        ResumeTasks(WaitKind::PhysicsStep);
        time.inPhysicsStep = false;
    }
    // Too far behind (a long frame): drop the rest rather than spiral.
    if (steps == time.maxStepsPerFrame && accumulator_ > step) accumulator_ = 0;
    Input::AfterPhysicsSteps(steps);
}

void World::Frame() {
    double dt = clock_->NextFrame(time.targetFrameRate);
    time.unscaledDeltaTime = float(dt);
    if (appPaused_) {
        time.deltaTime = 0;
        time.unscaledTime += dt;
        return;
    }
    time.deltaTime = float(std::min(dt, double(time.maximumDeltaTime)) * time.timeScale);
    time.unscaledTime += dt;
    time.time += time.deltaTime;
    ++time.frameCount;

    RunFirstFrameCalls();                                            // 1
    Input::SampleFrame();                                            // 2
    for (Subsystem* s : subsystems_) s->BeforePhysicsSteps();
    RunPhysicsSteps();                                               // 3
    for (Subsystem* s : subsystems_) s->PointerMessages();           // 4
    RunList(frameList_, Component::kUsesFrame, &Component::OnFrame); // 5
    for (Subsystem* s : subsystems_) s->AfterFrameCalls();
    ResumeTasks(WaitKind::Frame);                                    // 6
    ResumeTasks(WaitKind::Seconds);
    ResumeTasks(WaitKind::UnscaledSeconds);
    ResumeTasks(WaitKind::Condition);
    RunDelayedCalls();
    RunList(afterFrameList_, Component::kUsesAfterFrame, &Component::OnAfterFrame); // 7
    for (Subsystem* s : subsystems_) s->Animate();
    for (Subsystem* s : subsystems_) s->Render();                   // 8
    for (Subsystem* s : subsystems_) s->Gui();
    ResumeTasks(WaitKind::EndOfFrame);                               // 9
    for (Subsystem* s : subsystems_) s->EndOfFrame();
    ApplyDestroys();                                                 // 10
    scenes_->Update();
    ApplyDestroys();
    CompactTasks();
}

double World::FullFrame() const {
    double full = time.maximumDeltaTime;
    if (time.timeScale > 0)
        full = std::min(full, double(time.maxStepsPerFrame) * time.fixedDeltaTime / time.timeScale);
    return std::max(full, 1e-3);
}

double World::NextWake() const {
    const double now = time.unscaledTime;
    if (!firstFrameQueue_.empty() || !destroyObjects_.empty() || !destroyComponents_.empty() || scenes_->Loading())
        return now;
    const double full = FullFrame();
    auto onGameClock = [&](double due) { return Component::WakeOnGameTime(now, full, due - time.time); };
    double wake = Component::kNoWake;
    for (const auto& t : tasks_) {
        if (t->done || t->stopped) continue;
        switch (t->wait) {
        case WaitKind::None: break;
        case WaitKind::Seconds: wake = std::min(wake, onGameClock(t->until)); break;
        case WaitKind::UnscaledSeconds: wake = std::min(wake, t->until); break;
        case WaitKind::Frame:
        case WaitKind::PhysicsStep:
        case WaitKind::Condition:
        case WaitKind::EndOfFrame: return now;
        }
    }
    for (const DelayedCall& d : delayed_)
        if (!d.cancelled && d.life->alive) wake = std::min(wake, onGameClock(d.due));
    auto ask = [&](const std::vector<Component*>& list, unsigned usesBit) {
        for (const Component* c : list)
            if (c && !(c->unused_ & usesBit) && c->IsActiveAndEnabled()) wake = std::min(wake, c->NextWake(now, full));
    };
    ask(physicsList_, Component::kUsesPhysicsStep);
    ask(frameList_, Component::kUsesFrame);
    ask(afterFrameList_, Component::kUsesAfterFrame);
    ask(animateList_, 0);
    for (const Subsystem* s : subsystems_) wake = std::min(wake, s->NextWake(now, full));
    return std::max(wake, now);
}

void World::RunFor(double seconds) {
    double end = time.unscaledTime + seconds - 1e-9;
    while (time.unscaledTime < end && !quitRequested_) Frame();
}

void World::RunFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Frame();
}

} // namespace zv
