/*
 * Exercises the localization service without real labels: path lookups and fonts, switching with
 * its listeners, the language chosen on the first launch, replaceable managers, and the entry map
 * on its own. Most tests create a service in the fixture's world and then go through static
 * Localization calls, which reach whichever instance is current. Because of that, the order of
 * creating a service, setting the asset root and opening a log capture matters. Expected texts
 * come from the small vocabularies in the test data.
 */
#include "LocalizationFixture.h"

#include "game/localization/DefaultSpriteManager.h"
#include "game/localization/VocabularyEntryMap.h"

using namespace loctest;
using zv::LogLevel;

namespace {

struct Lookup : LocalizationFixture {};

TEST_F(Lookup, EverySpellingOfAPathFindsTheSameEntry) {
    MakeService();
    // Outer slashes are dropped, doubled ones too, so all four spellings end as
    // "Common/LevelText", the form in which the identifier comes back.
    for (const char* path : {"/Common/LevelText", "Common/LevelText", "/Common/LevelText/", "//Common/LevelText//"}) {
        SCOPED_TRACE(path);
        RuntimeVocabularyEntry e = Localization::GetEntry(nullptr, path, "default");
        EXPECT_EQ(e.ID, "Common/LevelText");
        EXPECT_EQ(e.Content, "LEVEL {0}") << "the first entry of an identifier wins";
    }
    EXPECT_EQ(Localization::CurrentLanguage(), "en") << "a lookup before any switch takes the first language";
}

TEST_F(Lookup, APipeIsALineBreak) {
    MakeService();
    EXPECT_EQ(Localization::GetEntry(nullptr, "/Common/TwoLines", "").Content, "Well\ndone");
}

TEST_F(Lookup, AMissingIdentifierGivesTheDefaultTextInTheDefaultFont) {
    MakeService();
    // This type implements no label interface; having a SetFont method is enough for GetEntry to
    // hand it the font.
    struct AnyLabel {
        std::string font;
        void SetFont(const std::string& f) { font = f; }
    } label;
    RuntimeVocabularyEntry e = Localization::GetEntry(&label, "/Common/DayText", "Day");
    // The identifier stays empty, which sets a fallback apart from a found entry. The font reaches
    // the label through SetFont and not through the result.
    EXPECT_EQ(e, (RuntimeVocabularyEntry{"", "Day", ""}));
    EXPECT_EQ(label.font, "DejaVuSans");
}

TEST_F(Lookup, WithoutAServiceOrAConfigurationEveryLookupIsEmpty) {
    // Unlike a missing identifier, a missing service does not even give the caller's default:
    // "Day" is dropped and the entry is empty.
    EXPECT_EQ(Localization::GetEntry(nullptr, "/Common/LevelText", "Day"), RuntimeVocabularyEntry{});
    zv::Assets::SetRoot(DataDir("nowhere"));
    MakeService();
    // The capture starts after the service is made, so the count covers the lookup alone.
    zv::test::LogCapture log;
    EXPECT_EQ(Localization::GetEntry(nullptr, "/Common/LevelText", "Day"), RuntimeVocabularyEntry{});
    EXPECT_EQ(log.Count(LogLevel::Error, {"Language settings are empty!"}), 1);
}

TEST_F(Lookup, FontsByName) {
    MakeService()->SwitchLanguage("en");
    struct Case {
        const char* name;
        const char* font;
        bool logged;
    } cases[] = {
        {"", "DejaVuSans", false},                 // the current default
        {"DejaVuSans-Bold", "DejaVuSans-Bold", false},
        {"NotoSansCJKjp", "NotoSansCJKjp", false}, // known as a language's default font
        {"NoSuchFont", "DejaVuSans", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zv::test::LogCapture log;
        EXPECT_EQ(Localization::GetFont(c.name), c.font);
        // The same message is counted for each case, so the known names must give 0 and NoSuchFont
        // exactly 1.
        EXPECT_EQ(log.Count(LogLevel::Error, {"Can not find font named [NoSuchFont], use default [DejaVuSans]"}),
                  c.logged ? 1 : 0);
    }
}

struct Switching : LocalizationFixture {};

TEST_F(Switching, ListenersRunAfterTheSwitchInTheOrderAdded) {
    Localization* service = MakeService();
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference. The real id is
    // assigned below, before any switch runs that listener.
    int second = 0;
    Localization::AddOnSwitchLanguageDelegate([&] {
        // Records the language and a looked-up text from inside the callback, proving that both
        // have already changed when listeners run.
        calls.push_back("a:" + Localization::CurrentLanguage() + ":" +
                        Localization::GetEntry(nullptr, "Common/LevelText", "").Content);
        Localization::RemoveOnSwitchLanguageDelegate(second); // removed before its turn: not called
    });
    second = Localization::AddOnSwitchLanguageDelegate([&] { calls.push_back("b"); });
    int third = Localization::AddOnSwitchLanguageDelegate([&] { calls.push_back("c"); });
    service->SwitchLanguage("fr");
    // "b" is absent because "a" removed it while the listeners were being called, and "c" still
    // gets its turn after that removal.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:fr:NIVEAU {0}", "c"}));
    Localization::RemoveOnSwitchLanguageDelegate(third);
    calls.clear();
    service->SwitchLanguage("en");
    // On this second switch "a" removes an id that is already gone, which has no effect, and "c"
    // was removed above.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:en:LEVEL {0}"}));
}

TEST_F(Switching, RemovingAListenerAfterTheServiceIsGoneDoesNothing) {
    Localization* first = MakeService();
    int calls = 0;
    int stale = Localization::AddOnSwitchLanguageDelegate([&] { ++calls; });
    world->DestroyImmediate(first->GetObject());
    ASSERT_EQ(Localization::Instance(), nullptr);
    zv::test::LogCapture log;
    Localization::RemoveOnSwitchLanguageDelegate(stale);
    EXPECT_TRUE(log.lines.empty());
    // A later service's listeners are not touched by the stale id.
    Localization* next = MakeService();
    int fresh = Localization::AddOnSwitchLanguageDelegate([&] { calls += 10; });
    // Ids must not repeat from one service to the next, or the stale id would remove the new
    // listener below.
    EXPECT_NE(fresh, stale);
    Localization::RemoveOnSwitchLanguageDelegate(stale);
    next->SwitchLanguage("fr");
    // 10 means that just the fresh listener ran. 11 would mean the old one survived its service,
    // and 0 that the stale id removed the wrong one.
    EXPECT_EQ(calls, 10);
}

TEST_F(Switching, AMissingVocabularyOrFontIsLoggedAndLookupsFallBack) {
    Localization* service = MakeService();
    {
        zv::test::LogCapture log;
        // "xx" has a vocabulary but no font setting, so the switch succeeds with an empty default
        // font and lookups give the "xx" text.
        service->SwitchLanguage("xx");
        EXPECT_EQ(log.Count(LogLevel::Warning, {"Can not find font for language [xx], use arial"}), 1);
        EXPECT_EQ(Localization::CurrentDefaultFont(), "");
        EXPECT_EQ(Localization::GetEntry(nullptr, "Common/LevelText", "").Content, "XX {0}");
    }
    zv::test::LogCapture log;
    // "zz" has no vocabulary. The switch is still announced and fails with an error, and the next
    // lookup falls back to the first language, "en".
    service->SwitchLanguage("zz");
    EXPECT_EQ(log.Count(LogLevel::Error, {"Can not find language [zz]"}), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, {"SWICH zz"}), 1);
    EXPECT_EQ(Localization::GetEntry(nullptr, "Common/LevelText", "").Content, "LEVEL {0}");
    EXPECT_EQ(Localization::CurrentLanguage(), "en");
}

TEST_F(Switching, ASecondServiceStaysInert) {
    Localization* first = MakeService();
    Localization* second = MakeService();
    EXPECT_EQ(Localization::Instance(), first);
    // The service's object ends up in the persistent scene, although MakeService does not ask for
    // that.
    EXPECT_EQ(first->GetObject()->GetScene(), &world->PersistentScene());
    // Destroying the second service must not clear the instance, which still belongs to the first.
    world->DestroyImmediate(second->GetObject());
    EXPECT_EQ(Localization::Instance(), first);
}

struct FirstLaunch : LocalizationFixture {};

TEST_F(FirstLaunch, TheDeviceLanguagePicksTheStoredLanguage) {
    struct Case {
        const char* device;
        const char* stored; // nullptr: "Language" stays unset
    } cases[] = {
        {"zh", "cn"}, {"zh-Hans", "cn"}, {"zh_TW", "cn"}, {"fr", nullptr}, {"de", "gm"},
        {"ja", "jp"}, {"hi", nullptr},   {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // The fixture sets FirstLang to 1, and each case leaves it at 1 as well, so every case
        // needs an empty store to count as a first launch. The old world is dropped before its
        // store is replaced.
        world.reset();
        zv::Prefs::Set(zv::PrefsStore::OpenInMemory());
        DeviceLanguage::SetQuery([&] { return std::string(c.device); });
        world = std::make_unique<zv::World>();
        MakeService();
        auto& prefs = zv::Prefs::Get();
        // The flag is set even when no language was stored, so an unsupported device language is
        // not asked for again.
        EXPECT_EQ(prefs.GetInt("FirstLang", 0), 1);
        EXPECT_EQ(prefs.HasKey("Language"), c.stored != nullptr);
        // For "fr" the key stays unset and the "en" seen here is just the fallback passed to
        // GetString, which is why HasKey is checked as well.
        EXPECT_EQ(prefs.GetString("Language", "en"), c.stored ? c.stored : "en");
    }
}

TEST_F(FirstLaunch, OnlyTheFirstLaunchAsksTheDevice) {
    // FirstLang is still 1 from the fixture, so this counts as a later launch and the stored "fr"
    // must survive a device that reports "zh".
    zv::Prefs::Get().SetString("Language", "fr");
    bool asked = false;
    DeviceLanguage::SetQuery([&] {
        asked = true;
        return std::string("zh");
    });
    MakeService();
    EXPECT_FALSE(asked);
    EXPECT_EQ(zv::Prefs::Get().GetString("Language"), "fr");
}

// An empty string means that the column has no code for the device language. Region and letter
// case are ignored: "es-MX" gives "es", and "ZH" gives "cn" at start-up. The columns differ on
// purpose in this table; "pt_BR" is empty at start-up but "pt" in the dialog.
TEST(DeviceLanguageMap, StartUpAndDialogColumns) {
    struct Case {
        const char* device;
        const char* startUp;
        const char* dialog;
    } cases[] = {
        {"en", "en", "en"}, {"fr", "", "fr"}, {"vi", "vi", "vi"},   {"es-MX", "es", "es"}, {"de", "gm", "gm"},
        {"hi", "", ""},     {"it", "ita", "ita"}, {"ja", "jp", "jp"}, {"ko", "kr", "kr"},  {"ru", "ru", "ru"},
        {"tr", "", "tr"},   {"ar", "", "ar"}, {"pt_BR", "", "pt"},  {"id", "", "id"},     {"ZH", "cn", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        EXPECT_EQ(DeviceLanguage::StartUpCode(c.device), c.startUp);
        EXPECT_EQ(DeviceLanguage::DialogCode(c.device), c.dialog);
    }
}

struct Managers : LocalizationFixture {};

// A custom font manager found by name: every font is "Custom".
class TestFontManager : public zv::Component, public ILocalizationFontManager {
public:
    // Counted so that the test can tell one Init call from none or several.
    int inits = 0;
    void Init() override { ++inits; }
    std::string GetFont(const std::string&) override { return "Custom"; }
    std::string GetLanguageDefaultFont(const std::string&) override { return "Custom"; }
    template <class B>
    static void Reflect(B&) {}
};

TEST_F(Managers, CustomManagersByNameOrTheDefaultWithAnError) {
    // The type must be registered and the asset root changed before MakeService, because the
    // service looks up its managers by name while it is being created.
    zv::Registry::Get().Add<TestFontManager>("TestFontManager");
    zv::Assets::SetRoot(DataDir("custom"));
    zv::test::LogCapture log;
    Localization* service = MakeService();
    EXPECT_EQ(log.Count(LogLevel::Error, {"Can not find custom sprite manager [NoSuchManager]"}), 1);
    // LocalizationText is a registered component but no vocabulary manager, so this error names
    // the interface it lacks, unlike the unknown name above.
    EXPECT_EQ(log.Count(LogLevel::Error, {"vocabulary manager [LocalizationText]", "ILocalizationVocabularyManager"}), 1);
    auto* custom = service->GetComponent<TestFontManager>();
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->inits, 1);
    EXPECT_EQ(Localization::FontManager(), custom);
    // Each manager falls back on its own: the sprite manager is the default one while the font
    // manager stays custom.
    EXPECT_NE(dynamic_cast<DefaultSpriteManager*>(Localization::SpriteManager()), nullptr);
    service->SwitchLanguage("en");
    EXPECT_EQ(Localization::CurrentDefaultFont(), "Custom");
    EXPECT_EQ(Localization::GetEntry(nullptr, "Common/TwoLines", "").Content, "Well\ndone") << "default vocabulary";
}

TEST_F(Managers, BackgroundSpriteLoadsCountUntilGivenBack) {
    MakeService();
    auto* sprites = dynamic_cast<DefaultSpriteManager*>(Localization::SpriteManager());
    ASSERT_NE(sprites, nullptr);
    std::vector<LocalizationSpritePtr> got;
    sprites->GetSpriteAsync("sprites/flag", [&](LocalizationSpritePtr s) { got.push_back(s); });
    sprites->GetSpriteAsync("sprites/flag", [&](LocalizationSpritePtr s) { got.push_back(s); });
    sprites->GetSpriteAsync("sprites/none", [&](LocalizationSpritePtr s) { got.push_back(s); });
    EXPECT_TRUE(got.empty()) << "loads finish on a later frame";
    zv::test::LogCapture log;
    world->Frame();
    world->Frame();
    // Three loads were requested but two callbacks ran. The failed load logs an error and does not
    // call back with a null sprite.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->path, "sprites/flag.svg");
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(log.Count(LogLevel::Error, {"Load sprite [sprites/none] failed!"}), 1);
    // Both requests share one sprite object, and each finished request adds one to its count.
    EXPECT_EQ(sprites->ReferenceCount(got[0]), 2);
    sprites->UnloadSprite(got[0]);
    EXPECT_EQ(sprites->ReferenceCount(got[0]), 1);
    sprites->UnloadSprite(got[0]);
    // One unload more than there were loads: the count stops at 0 and does not go negative.
    sprites->UnloadSprite(got[0]);
    EXPECT_EQ(sprites->ReferenceCount(got[0]), 0);
    EXPECT_EQ(sprites->GetSprite("sprites/flag"), got[0]) << "the sprite stays known";
}

TEST(VocabularyEntryMapTest, KeepsTheFirstEntryAndReportsMissingOnes) {
    // This test has no fixture to switch debugging on, so it does so itself before checking the
    // log.
    MyDebug::allowDebug = true;
    VocabularyEntryMap map("fr");
    EXPECT_TRUE(map.Add({"Common/A", VocabularyEntryType::Text, "", "fr", "", "un"}));
    // Add returns false for a repeated identifier and keeps "un", so the count below is 2 and not
    // 3.
    EXPECT_FALSE(map.Add({"Common/A", VocabularyEntryType::Text, "", "fr", "", "deux"}));
    EXPECT_TRUE(map.Add({"Common/B", VocabularyEntryType::Image, "", "fr", "", "sprites/b"}));
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.IDs(), (std::vector<std::string>{"Common/A", "Common/B"}));
    ASSERT_NE(map.Get("Common/A"), nullptr);
    EXPECT_EQ(map.Get("Common/A")->Content, "un");
    zv::test::LogCapture log;
    EXPECT_EQ(map.Get("Common/C"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, {"Can not get vocabulary Common/C in language fr"}), 1);
}

} // namespace
