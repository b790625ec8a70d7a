/*
 * Puts the shared store, device clock and debug switch into a known state before a test, and
 * replaces the store and clock again afterwards. Tests reach the store through an accessor that
 * looks it up on every call, so a store swapped halfway through a test is picked up at once.
 */
#pragma once
// A fresh in-memory player record, a device clock standing at a known moment, and a log catcher.
#include "engine/core/Log.h"
#include "engine/os/DeviceClock.h"
#include "engine/os/SettableDeviceClock.h"
#include "engine/store/Prefs.h"
#include "game/flow/MyDebug.h"
#include "game/progress/PrefKey.h"
#include "game/services/FireBaseManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

struct LogCatcher {
    struct Line {
        zv::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
    int id;
    // The hook captures this, so a catcher must stay where it was built; a copy would also remove
    // the same hook twice.
    LogCatcher() : id(zv::Log::AddHook([this](zv::LogLevel l, std::string_view m) { lines.push_back({l, std::string(m)}); })) {}
    ~LogCatcher() { zv::Log::RemoveHook(id); }
    int Count(zv::LogLevel level, const std::string& text) const {
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const Line& l) { return l.level == level && l.text.find(text) != std::string::npos; }));
    }
};

struct PrefFixture : ::testing::Test {
    // Wednesday; one day back is still the same year, so defaults are easy to read.
    static inline const zv::DateTime kNow{2026, 12, 23, 14, 5, 9};
    std::shared_ptr<zv::SettableDeviceClock> clock = std::make_shared<zv::SettableDeviceClock>(kNow);

    void SetUp() override {
        MyDebug::allowDebug = true;
        zv::DeviceClock::Set(clock);
        FreshStore();
        FireBaseManager::ClearSentEvents();
    }
    void TearDown() override {
        zv::DeviceClock::Set(nullptr);
        zv::Prefs::Set(zv::PrefsStore::OpenInMemory());
    }
    static void FreshStore() {
        zv::Prefs::Set(zv::PrefsStore::OpenInMemory());
        // A bad value is reported once and then remembered, so without this the next case on the
        // same key could log nothing.
        ForgetReportedPrefs();
    }
    static zv::PrefsStore& Store() { return zv::Prefs::Get(); }
};
