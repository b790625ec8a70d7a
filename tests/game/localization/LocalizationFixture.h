/*
 * Sets up the shared ground the localization tests stand on. SetUp points process-wide state
 * (asset root, preferences, device language) at test values, a test then builds the service and
 * its labels through MakeService and MakeUI, and TearDown undoes it. The fake label and image keep
 * the last value handed to them, so a test can read what a component wrote without drawing.
 */
#pragma once
// A fresh world, an in-memory player record and the small vocabularies under data/ for each test.
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/flow/MyDebug.h"
#include "game/localization/DeviceLanguage.h"
#include "game/localization/ILocalizedImageTarget.h"
#include "game/localization/ILocalizedTextTarget.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizationTypes.h"
#include "tests/engine/store/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace loctest {

inline std::string DataDir(const std::string& sub = "") {
    return std::string(ZAVUZ_SOURCE_DIR) + "/tests/game/localization/data" + (sub.empty() ? "" : "/" + sub);
}

class FakeLabel : public zv::Component, public ILocalizedTextTarget {
public:
    // "unset" lets a test tell a label that was never written from one that was given an empty
    // text.
    std::string text = "unset";
    std::string font = "unset";
    void SetText(const std::string& t) override { text = t; }
    void SetFont(const std::string& f) override { font = f; }
};

class FakeImage : public zv::Component, public ILocalizedImageTarget {
public:
    std::string sprite = "unset";
    void SetSprite(const std::string& path) override { sprite = path; }
};

struct LocalizationFixture : ::testing::Test {
    std::unique_ptr<zv::World> world;
    std::string oldRoot;

    void SetUp() override {
        RegisterLocalizationTypes();
        MyDebug::allowDebug = true;
        oldRoot = zv::Assets::Root();
        zv::Assets::SetRoot(DataDir());
        zv::Prefs::Set(zv::PrefsStore::OpenInMemory());
        // Most tests are not about the first launch.
        zv::Prefs::Get().SetInt("FirstLang", 1);
        DeviceLanguage::SetQuery([] { return std::string("en"); });
        world = std::make_unique<zv::World>();
    }
    void TearDown() override {
        // The world goes first, so components are destroyed while the preferences, the device
        // query and the test's asset root are still in place.
        world.reset();
        DeviceLanguage::SetQuery({});
        zv::Prefs::Set(nullptr);
        zv::Assets::SetRoot(oldRoot);
    }

    Localization* MakeService() {
        return world->CreateObject("Localization")->AddComponent<Localization>();
    }
    template <class C, class Target>
    std::pair<C*, Target*> MakeUI(const std::string& name) {
        zv::Object* o = world->CreateObject(name);
        // The target is added before the component under test, so it is already on the object when
        // that component arrives.
        Target* target = o->AddComponent<Target>();
        return {o->AddComponent<C>(), target};
    }
};

} // namespace loctest
