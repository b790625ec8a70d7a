#pragma once
// The pause panel: the level stands still while it is open. Its own toggles for sound effects,
// music and vibration write the same settings as the settings panel; it shows the flag of the
// stored language and leads back into the level, to a retry, the level list, home or the coin
// shop. In UnlockAll builds a developer row jumps to any level of the current mode.
#include "game/screens/Panel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class PausePanel : public SinglePanel<PausePanel> {
public:
    zv::Ref<zv::Object> muteObj, unmuteObj;
    zv::Ref<zv::Object> muteMusicObj, unmuteMusicObj;
    zv::Ref<zv::Object> vibrationObj, unVibrationObj;
    zv::Ref<zv::Image> flagImg;
    std::vector<std::string> flagSprites;
    std::vector<std::string> keys = {"en", "fr", "vi", "es", "gm", "in", "ita", "jp", "kr", "ru", "tr", "ar", "pt", "id"};
    std::map<std::string, std::string> flagDict;
    // The developer row: shown only in UnlockAll builds; its field's text is `level`.
    zv::Ref<zv::Object> devRow;
    zv::Ref<zv::Label> levelField;
    std::string level;

    void OnDestroyed() override;
    void PostInit() override;
    void SetUp();
    void Check();
    void OnLanguageChanged();

    // Buttons.
    void Sound();
    void Music();
    void Vibration();
    void Resume();
    void Retry();
    void SelectLevel();
    void BackHome();
    void Setting();
    void GoToShop();
    // The developer row: the field's text, the steppers that stand in for typing on a phone-less
    // desktop, and APPLY.
    void SetLevelText(const std::string& text);
    void LevelUp() { StepLevel(+1); }
    void LevelDown() { StepLevel(-1); }
    void Apply();
    // A level number typed in the field: a whole number of at least 1, nothing else.
    static std::optional<int> ParseLevel(const std::string& text);

    bool SFXToggle();
    bool MusicToggle();
    bool VibrationToggle();

    void Close() override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("muteObj", &PausePanel::muteObj)
            .Field("unmuteObj", &PausePanel::unmuteObj)
            .Field("muteMusicObj", &PausePanel::muteMusicObj)
            .Field("unmuteMusicObj", &PausePanel::unmuteMusicObj)
            .Field("vibrationObj", &PausePanel::vibrationObj)
            .Field("unVibrationObj", &PausePanel::unVibrationObj)
            .Field("flagImg", &PausePanel::flagImg)
            .Field("flagSprites", &PausePanel::flagSprites)
            .Field("devRow", &PausePanel::devRow)
            .Field("levelField", &PausePanel::levelField)
            .Method("Sound", &PausePanel::Sound)
            .Method("Music", &PausePanel::Music)
            .Method("Vibration", &PausePanel::Vibration)
            .Method("Resume", &PausePanel::Resume)
            .Method("Retry", &PausePanel::Retry)
            .Method("SelectLevel", &PausePanel::SelectLevel)
            .Method("BackHome", &PausePanel::BackHome)
            .Method("Setting", &PausePanel::Setting)
            .Method("GoToShop", &PausePanel::GoToShop)
            .Method("LevelUp", &PausePanel::LevelUp)
            .Method("LevelDown", &PausePanel::LevelDown)
            .Method("Apply", &PausePanel::Apply);
    }

private:
    int languageListener_ = 0;
    static void SetLook(zv::Object* on, zv::Object* off, bool isOn);
    void StepLevel(int delta);
    void ShowLevelField();
};
