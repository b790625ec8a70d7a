/*
 * Checks the components that put localized texts and images on UI objects. Each test pairs a
 * component with a fake target, or a real label where fitting matters, then sets an entry or runs
 * a frame and reads what arrived. A component starts to follow language switches once a frame has
 * run, so tests that rely on a switch call Frame first. One template runs the same steps for
 * screen and world-space labels.
 */
#include "LocalizationFixture.h"

#include "engine/ui/Label.h"

#include "game/localization/LocalizationImage.h"
#include "game/localization/LocalizationText.h"
#include "game/localization/LocalizationText2d.h"

using namespace loctest;
using zv::LogLevel;

namespace {

struct LabelComponents : LocalizationFixture {};

// Screen and world-space labels behave alike.
template <class C>
void LabelsFollowASwitch(LabelComponents& f) {
    Localization* service = f.MakeService();
    auto [fromScene, sceneLabel] = f.MakeUI<C, FakeLabel>("FromScene");
    fromScene->_id = "/Common/TwoLines";
    auto [byCode, codeLabel] = f.MakeUI<C, FakeLabel>("ByCode");
    byCode->_setAtRuntime = true;
    byCode->_id = "/Common/TwoLines"; // must not be fetched: code sets it
    // The scene label fetches its text by the end of this frame, and both labels now listen for
    // switches.
    f.world->Frame();
    EXPECT_EQ(sceneLabel->text, "Well\ndone");
    EXPECT_EQ(sceneLabel->font, "DejaVuSans");
    EXPECT_EQ(codeLabel->text, "unset");

    byCode->Set("/Common/LevelText", 7);
    EXPECT_EQ(codeLabel->text, "LEVEL 7");
    service->SwitchLanguage("fr");
    EXPECT_EQ(codeLabel->text, "NIVEAU 7") << "placeholder values stay across a switch";
    EXPECT_EQ(sceneLabel->text, "Bien\njoué");

    service->SwitchLanguage("en");
    byCode->Set("/Common/Title");
    EXPECT_EQ(codeLabel->font, "DejaVuSans-Bold") << "an entry's own font";
    zv::test::LogCapture log;
    // This entry names a font that does not exist, so the label gets the language's default font
    // and the error is logged once.
    byCode->Set("Common/OddFont");
    EXPECT_EQ(codeLabel->font, "DejaVuSans");
    EXPECT_EQ(log.Count(LogLevel::Error, {"Can not find font named [NoSuchFont], use default [DejaVuSans]"}), 1);

    // Destroyed labels leave the listeners; the switch must not reach them.
    byCode->Set("/Common/LevelText");
    // Compared as a difference, so the check does not depend on how many listeners there are in
    // total.
    int listening = Localization::ListenerCount();
    f.world->DestroyImmediate(fromScene->GetObject());
    EXPECT_EQ(Localization::ListenerCount(), listening - 1);
    service->SwitchLanguage("fr");
    // The last Set passed no value, yet the 7 from the earlier call still fills {0}.
    EXPECT_EQ(codeLabel->text, "NIVEAU 7") << "values given once stay for later ids";
}

TEST_F(LabelComponents, ScreenLabelsFollowASwitch) { LabelsFollowASwitch<LocalizationText>(*this); }
TEST_F(LabelComponents, WorldLabelsFollowASwitch) { LabelsFollowASwitch<LocalizationText2d>(*this); }

TEST_F(LabelComponents, AScreenLabelFitsItsTranslationToItsBoxUnlessToldNotTo) {
    MakeService();
    auto [fitted, fittedLabel] = MakeUI<LocalizationText, zv::Label>("Fitted");
    auto [plain, plainLabel] = MakeUI<LocalizationText, zv::Label>("Plain");
    plain->fitToBox = false;
    // bestFit is off on a new label, so finding it on after Set shows that the component turned it
    // on.
    EXPECT_FALSE(fittedLabel->bestFit);
    fitted->Set("/Common/TwoLines");
    plain->Set("/Common/TwoLines");
    EXPECT_EQ(fittedLabel->text, "Well\ndone");
    EXPECT_TRUE(fittedLabel->bestFit);
    EXPECT_FALSE(plainLabel->bestFit);
}

TEST_F(LabelComponents, ALabelRefreshedByAFailedSwitchDoesNotStartAnother) {
    zv::Assets::SetRoot(DataDir("novocab"));
    Localization* service = MakeService();
    auto [text, label] = MakeUI<LocalizationText, FakeLabel>("Label");
    text->Set("Common/LevelText", 3); // the lookup switches to "qq", which has no vocabulary
    world->Frame();                   // now it listens
    zv::test::LogCapture log;
    service->SwitchLanguage("qq");
    // A lookup without a loaded vocabulary starts a switch, and a switch refreshes listening
    // labels, which look up again. Exactly one line shows that this circle is broken.
    EXPECT_EQ(log.Count(LogLevel::Info, {"SWICH qq"}), 1) << "the label's lookup inside the switch must not switch again";
    EXPECT_EQ(label->text, "");
}

TEST_F(LabelComponents, AnImageShowsItsLanguagesSprite) {
    MakeService();
    auto [flag, image] = MakeUI<LocalizationImage, FakeImage>("Flag");
    flag->_id = "Common/Flag";
    world->Frame();
    EXPECT_EQ(image->sprite, "sprites/flag.svg");
    EXPECT_EQ(flag->RelatedEntryType(), VocabularyEntryType::Image);
}

TEST_F(LabelComponents, AMissingLabelIsReported) {
    MakeService();
    // No label is added to this object, so Set has nowhere to write and must report it.
    auto* text = world->CreateObject("Bare")->AddComponent<LocalizationText>();
    zv::test::LogCapture log;
    text->Set("Common/LevelText", 1);
    EXPECT_EQ(log.Count(LogLevel::Error, {"has no label"}), 1);
}

TEST_F(LabelComponents, ReadFromAScene) {
    MakeService();
    // The component is found by its registered name, which the fixture's SetUp provides, and the
    // JSON keys match the field names, underscore included.
    zv::Json scene = zv::Json::parse(R"({"objects": [{"name": "Title", "components": [
        {"component": "LocalizationText", "_id": "/Common/LevelText", "_setAtRuntime": false}]}]})");
    std::string error;
    auto roots = zv::TreeReader::ReadScene(scene, "inline", &error);
    ASSERT_EQ(roots.size(), 1u) << error;
    auto* text = roots[0]->GetComponent<LocalizationText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->_id, "/Common/LevelText");
}

} // namespace
