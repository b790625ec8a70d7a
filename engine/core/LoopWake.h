#pragma once
// Wakes the window's frame loop from any thread. The loop sleeps while nothing on screen changes;
// work that finishes off the main thread (an ad network's answer) calls Wake so its frame comes at
// once instead of at the loop's next timer. Headless runs have no handler: Wake does nothing.
#include <functional>

namespace zv::LoopWake {

// The app's way to wake its loop (an event pushed to its queue); empty: none.
void SetHandler(std::function<void()> wake);
// Any thread.
void Wake();

} // namespace zv::LoopWake
