#pragma once
// The settings page, opened from home: sound, music and vibration toggles, low quality for this
// run, the language's code and flag (the flag opens the language dialog), the version line, rating,
// feedback by mail, home and the coin shop, and in UnlockAll builds a row to jump to a level.
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/screens/Panel.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SettingPanel : public SinglePanel<SettingPanel> {
public:
    // The fourteen codes of the language dialog, in its order; flagSprites follow it.
    static const std::vector<std::string>& Keys();

    zv::Ref<zv::Label> version, langText;
    zv::Ref<zv::Object> muteObj, unmuteObj, muteMusicObj, unmuteMusicObj, vibrationObj, unVibrationObj;
    zv::Ref<zv::Image> flagImg, flagPauseImg;
    std::vector<std::string> flagSprites;
    std::map<std::string, std::string> flagDict;
    std::string mailTo = "feedback@zavuz.example";
    // The store's app page; the package id is appended. A setting, not a constant.
    std::string storeUrlPrefix = "http://127.0.0.1/store/apps/details?id=";
    bool isLowSettings = false;
    std::string level; // the developer row's field
    zv::Ref<zv::Object> devRow;
    zv::Ref<zv::Label> devLevelText;

    // Raised whenever low quality changes. Subscribing and leaving are safe from any thread.
    using OnSettingChanged = std::function<void()>;
    static int AddOnChanged(OnSettingChanged listener);
    static void RemoveOnChanged(int id);
    static void RaiseOnChanged();

    void PostInit() override;
    void SetUp();
    void InitData();
    void OnLanguageChanged();
    void Deactive() override;
    void ShowAfterAd() override { Show(); }
    void OnBack() override;

    void Sound();
    void Music();
    void Vibration();
    bool LowSettingsToggle();
    static void ApplyQuality(bool low);
    void LowSettings() { LowSettingsToggle(); }
    void RateNow();
    void Feedback();
    void Fanpage();
    void ToHome();
    void ToShop();
    void OpenLanguage();
    bool SFXToggle();
    bool MusicToggle();
    bool VibrationToggle();
    // The developer row: digits typed with its buttons, then APPLY.
    void DevDigit(int digit);
    void DevClear();
    void DevApply();

    // The flag of a code; an unknown code ("cn") shows the English one.
    std::string FlagOf(const std::string& code) const;
    // "mailto:" address "?subject=Feedback_" product "_Version" version "&body=", the values encoded.
    std::string FeedbackLink() const;
    std::string StoreLink() const;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("version", &SettingPanel::version)
            .Field("langText", &SettingPanel::langText)
            .Field("muteObj", &SettingPanel::muteObj)
            .Field("unmuteObj", &SettingPanel::unmuteObj)
            .Field("muteMusicObj", &SettingPanel::muteMusicObj)
            .Field("unmuteMusicObj", &SettingPanel::unmuteMusicObj)
            .Field("vibrationObj", &SettingPanel::vibrationObj)
            .Field("unVibrationObj", &SettingPanel::unVibrationObj)
            .Field("flagImg", &SettingPanel::flagImg)
            .Field("flagPauseImg", &SettingPanel::flagPauseImg)
            .Field("flagSprites", &SettingPanel::flagSprites)
            .Field("mailTo", &SettingPanel::mailTo)
            .Field("storeUrlPrefix", &SettingPanel::storeUrlPrefix)
            .Field("devRow", &SettingPanel::devRow)
            .Field("devLevelText", &SettingPanel::devLevelText)
            .Method("SetUp", &SettingPanel::SetUp)
            .Method("Sound", &SettingPanel::Sound)
            .Method("Music", &SettingPanel::Music)
            .Method("Vibration", &SettingPanel::Vibration)
            .Method("LowSettingsToggle", &SettingPanel::LowSettings)
            .Method("RateNow", &SettingPanel::RateNow)
            .Method("Feedback", &SettingPanel::Feedback)
            .Method("Fanpage", &SettingPanel::Fanpage)
            .Method("ToHome", &SettingPanel::ToHome)
            .Method("ToShop", &SettingPanel::ToShop)
            .Method("OpenLanguage", &SettingPanel::OpenLanguage)
            .Method("DevDigit", &SettingPanel::DevDigit)
            .Method("DevClear", &SettingPanel::DevClear)
            .Method("DevApply", &SettingPanel::DevApply);
    }

private:
    int languageListener_ = 0;
    void ShowLooks();
    void ShowLanguage();
};
