#pragma once
// What a run leaves behind to check: the player record in its data folder, and how often the log
// says a thing.
#include "engine/store/PrefsStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace e2e {

// The player record of data folder `dir` (player.db); a record that does not open fails the test.
inline std::unique_ptr<zv::PrefsStore> OpenRecord(const std::string& dir) {
    std::string error;
    auto store = zv::PrefsStore::Open(dir + "/player.db", &error);
    EXPECT_TRUE(store) << error;
    return store;
}

// A record as a returning player would have it, written before the run; closed again on return.
inline void WriteRecord(const std::string& dir, const std::function<void(zv::PrefsStore&)>& fill) {
    auto store = OpenRecord(dir);
    ASSERT_TRUE(store);
    fill(*store);
}

// How many times `what` stands in `text` (overlapping ones count).
inline int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

} // namespace e2e
