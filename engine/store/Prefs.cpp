/*
 * Keeps one process-wide preferences store behind a mutex, with an in-memory fallback made on the
 * first Get that finds none set.
 */
#include "engine/store/Prefs.h"

#include "engine/core/Log.h"

#include <mutex>

namespace zv {
namespace {
struct Holder {
    std::mutex mutex;
    std::unique_ptr<PrefsStore> store;
    std::unique_ptr<PrefsStore> fallback;
};
Holder& State() {
    static Holder h;
    return h;
}
} // namespace

void Prefs::Set(std::unique_ptr<PrefsStore> store) {
    auto& h = State();
    std::lock_guard lock(h.mutex);
    // The fallback is left alone, so references to it stay valid and its values show again after
    // Set(nullptr).
    h.store = std::move(store);
}

PrefsStore& Prefs::Get() {
    auto& h = State();
    std::lock_guard lock(h.mutex);
    if (h.store) return *h.store;
    if (!h.fallback) {
        Log::Warning("prefs: no preferences store was set; using an in-memory one, nothing will be kept");
        h.fallback = PrefsStore::OpenInMemory();
    }
    return *h.fallback;
}

bool Prefs::IsSet() {
    auto& h = State();
    std::lock_guard lock(h.mutex);
    return h.store != nullptr;
}

} // namespace zv
