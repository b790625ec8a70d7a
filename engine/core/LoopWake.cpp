/*
 * Keeps one wake callback behind a mutex; Wake runs it with the lock held, so the callback must
 * not call Wake or SetHandler.
 */
#include "engine/core/LoopWake.h"

#include <mutex>

namespace zv::LoopWake {
namespace {
std::mutex mutex;
std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}
} // namespace

void SetHandler(std::function<void()> wake) {
    std::lock_guard lock(mutex);
    Handler() = std::move(wake);
}

void Wake() {
    std::lock_guard lock(mutex);
    if (Handler()) Handler()();
}

} // namespace zv::LoopWake
