#pragma once
// The game's one preferences store. Boot opens the file store and sets it here; until then (or
// if that failed) Get hands out an in-memory store and says so in the log, so a read or write
// never has to check for null. Set it at boot, not while other code holds the old reference.
#include "engine/store/PrefsStore.h"

#include <memory>

namespace zv {

class Prefs {
public:
    // Replaces the current store; nullptr goes back to the in-memory fallback.
    static void Set(std::unique_ptr<PrefsStore> store);
    static PrefsStore& Get();
    // True when a store has been set (false while the fallback is in use).
    static bool IsSet();
};

} // namespace zv
