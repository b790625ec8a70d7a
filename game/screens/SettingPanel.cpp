/*
 * Runs the settings page: toggles write their PrefKeys value first and then redraw their pair of
 * on and off objects, so the stored value is what the next opening shows. SetUp fills the page,
 * stops taps in the game and hides home; Deactive gives the taps back and resets the time scale.
 * Language changes arrive through one subscription that redraws the version line, code and flag.
 * Changes of low quality go out to a static list of listeners, guarded by a mutex and shared by
 * the whole program.
 */
#include "game/screens/SettingPanel.h"

#include "engine/core/Time.h"
#include "engine/render/RenderDevice.h"
#include "game/audio/SoundManager.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/MyDebug.h"
#include "game/localization/Localization.h"
#include "game/progress/PrefKeys.h"
#include "game/screens/Home.h"
#include "game/screens/LanguagePanel.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/ScreenRoutes.h"
#include "game/services/MasterControl.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace {
void Click() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
}
// Exactly one of the pair is visible afterwards; a missing object is skipped, so a scene may wire
// only one of them.
void Look(zv::Object* on, zv::Object* off, bool isOn) {
    if (on) on->SetActive(isOn);
    if (off) off->SetActive(!isOn);
}
// The low-quality listeners: copied out under the lock, called outside it.
std::mutex& ListenersLock() {
    // A function-local static is built on first use, so listeners can subscribe even during the
    // start-up of other static objects.
    static std::mutex m;
    return m;
}
std::vector<std::pair<int, SettingPanel::OnSettingChanged>>& Listeners() {
    static std::vector<std::pair<int, SettingPanel::OnSettingChanged>> v;
    return v;
}
} // namespace

const std::vector<std::string>& SettingPanel::Keys() {
    static const std::vector<std::string> keys = {"en", "fr", "vi", "es", "gm", "in", "ita",
                                                  "jp", "kr", "ru", "tr", "ar", "pt", "id"};
    return keys;
}

int SettingPanel::AddOnChanged(OnSettingChanged listener) {
    static std::atomic<int> next{1};
    // The counter is atomic, so ids stay unique although they are drawn before the lock is taken.
    // They start at 1.
    int id = next++;
    std::lock_guard lock(ListenersLock());
    Listeners().emplace_back(id, std::move(listener));
    return id;
}

void SettingPanel::RemoveOnChanged(int id) {
    std::lock_guard lock(ListenersLock());
    auto& v = Listeners();
    // An unknown id, or one already removed, leaves the list as it was.
    v.erase(std::remove_if(v.begin(), v.end(), [id](auto& p) { return p.first == id; }), v.end());
}

// Works on a copy because the mutex is not recursive: a listener that subscribes or leaves from
// inside its call would otherwise lock it twice. As a consequence, a listener removed during the
// round may still be called once more from the copy.
void SettingPanel::RaiseOnChanged() {
    std::vector<std::pair<int, OnSettingChanged>> copy;
    {
        std::lock_guard lock(ListenersLock());
        copy = Listeners();
    }
    for (auto& [id, f] : copy)
        if (f) f();
}

void SettingPanel::PostInit() {
    Remember();
    // Low quality never carries over to the next start.
    PrefKeys::LowSettings.Set(0);
    ApplyQuality(false);
    flagDict.clear();
    // Pairs codes with sprites by position and stops at the shorter list. With three sprites only
    // "en", "fr" and "vi" get an entry, and FlagOf answers the others with the English flag.
    for (size_t i = 0; i < Keys().size() && i < flagSprites.size(); ++i) flagDict[Keys()[i]] = flagSprites[i];
}

// Two lookups at most: the code itself, then "en". When neither has an entry the result is an
// empty string, not an error.
std::string SettingPanel::FlagOf(const std::string& code) const {
    auto it = flagDict.find(code);
    if (it != flagDict.end()) return it->second;
    it = flagDict.find("en");
    return it != flagDict.end() ? it->second : std::string();
}

void SettingPanel::SetUp() {
    if (version) version->SetFont(Localization::CurrentDefaultFont());
    InitData();
    Show();
    // Deactive is the counterpart that sets canTap back to true and isQuitActive back to false; a
    // change to one side needs the same change on the other.
    if (auto* gc = GameController::Instance()) gc->canTap = false;
    if (auto* home = Home::Instance()) {
        home->isQuitActive = true;
        home->Deactive();
    }
}

void SettingPanel::InitData() {
    ShowLooks();
    MyDebug::Log("Version " + ScreenHelpers::AppVersion());
    ShowLanguage();
    // One subscription for the panel's life, not one more at every opening.
    if (!languageListener_)
        languageListener_ = Localization::AddOnSwitchLanguageDelegate([ref = zv::Ref<SettingPanel>(this)] {
            if (auto* p = ref.Get()) p->OnLanguageChanged();
        });
}

void SettingPanel::ShowLooks() {
    Look(unmuteObj.Get(), muteObj.Get(), PrefKeys::SoundOn.IsOn());
    Look(unmuteMusicObj.Get(), muteMusicObj.Get(), PrefKeys::MusicOn.IsOn());
    Look(vibrationObj.Get(), unVibrationObj.Get(), PrefKeys::Vibration.IsOn());
    if (devRow) devRow->SetActive(ScreenRoutes::UnlockAll());
}

void SettingPanel::ShowLanguage() {
    if (version)
        version->SetText(Localization::GetEntry(nullptr, "/Settings/VersionText").Content + " " + ScreenHelpers::AppVersion());
    std::string code = PrefKeys::Language.Get();
    std::string upper = code;
    // The cast matters because toupper is undefined for negative char values. Only the copy is
    // changed: "en" is shown as "EN", while the flag lookup below needs the code as stored.
    for (auto& c : upper) c = char(std::toupper((unsigned char)c));
    if (langText) langText->SetText(upper);
    std::string flag = FlagOf(code);
    if (flagImg) flagImg->sprite = flag;
    if (flagPauseImg) flagPauseImg->sprite = flag;
}

void SettingPanel::OnLanguageChanged() { ShowLanguage(); }

void SettingPanel::Deactive() {
    Panel::Deactive();
    zv::Time::SetTimeScale(1);
    if (auto* home = Home::Instance()) home->isQuitActive = false;
    if (auto* gc = GameController::Instance()) gc->canTap = true;
}

// Closed by the back key, the page would leave nothing on screen: home comes back as with HOME.
void SettingPanel::OnBack() {
    Close();
    if (auto* home = Home::Instance()) {
        home->SetUp();
        home->Show();
    }
}

// The toggle returns the state after the switch, which is what the icons are set from.
void SettingPanel::Sound() {
    Click();
    bool on = SFXToggle();
    Look(unmuteObj.Get(), muteObj.Get(), on);
}

bool SettingPanel::SFXToggle() {
    if (PrefKeys::SoundOn.IsOn()) {
        // Effects are stopped before the setting goes off, which also cuts the click that Sound
        // has just started.
        if (auto* sound = SoundManager::Instance()) sound->StopSFX();
        PrefKeys::SoundOn.Set(0);
        return false;
    }
    PrefKeys::SoundOn.Set(1);
    // Clicks again now that the setting is on, so the player hears the effect of the switch.
    Click();
    return true;
}

void SettingPanel::Music() {
    Click();
    MyDebug::Log("Music");
    bool on = MusicToggle();
    Look(unmuteMusicObj.Get(), muteMusicObj.Get(), on);
}

bool SettingPanel::MusicToggle() {
    auto* sound = SoundManager::Instance();
    if (PrefKeys::MusicOn.IsOn()) {
        if (sound) sound->PauseMusic();
        PrefKeys::MusicOn.Set(0);
        return false;
    }
    if (sound) sound->ContinueMusic();
    PrefKeys::MusicOn.Set(1);
    return true;
}

void SettingPanel::Vibration() {
    Click();
    MyDebug::Log("Vibration");
    bool on = VibrationToggle();
    Look(vibrationObj.Get(), unVibrationObj.Get(), on);
}

bool SettingPanel::VibrationToggle() {
    // Anything other than 1 counts as off, so an unexpected stored value turns to 1 at the first
    // press and alternates between 1 and 0 from then on.
    int v = PrefKeys::Vibration.Get() == 1 ? 0 : 1;
    PrefKeys::Vibration.Set(v);
    return v == 1;
}

// Low quality draws the window's canvas at half the logical 1080x1920 and stretches it; on the
// desktop there is nothing else to lower (no full-screen switch).
void SettingPanel::ApplyQuality(bool low) { zv::RenderDevice::SetRenderScale(low ? 0.5f : 1.0f); }

// Returns true when full quality is back and false when low quality has begun, the reverse of the
// other toggles. The key, the field and the render scale are all updated before the listeners are
// told, so a listener that reads them sees the new state.
bool SettingPanel::LowSettingsToggle() {
    Click();
    if (PrefKeys::LowSettings.IsOn()) {
        isLowSettings = false;
        PrefKeys::LowSettings.Set(0);
        ApplyQuality(false);
        RaiseOnChanged();
        return true;
    }
    PrefKeys::LowSettings.Set(1);
    isLowSettings = true;
    ApplyQuality(true);
    RaiseOnChanged();
    return false;
}

std::string SettingPanel::StoreLink() const { return storeUrlPrefix + ScreenHelpers::UrlEncode(ScreenHelpers::PackageId()); }

void SettingPanel::RateNow() {
    Click();
    ScreenHelpers::OpenURL(StoreLink());
}

std::string SettingPanel::FeedbackLink() const {
    using ScreenHelpers::UrlEncode;
    // Only the subject is encoded; the address goes in as it is set. For version 0.0.0 the subject
    // is Feedback_Zavuz_Version0.0.0, which has only unreserved characters and so passes through
    // unchanged. The body is left empty for the player to write.
    return "mailto:" + mailTo + "?subject=" + UrlEncode("Feedback_" + ScreenHelpers::ProductName() + "_Version" +
                                                         ScreenHelpers::AppVersion()) + "&body=";
}

void SettingPanel::Feedback() {
    Click();
    // Thank the player only when a mail program took the link.
    if (ScreenHelpers::OpenURL(FeedbackLink())) ScreenHelpers::ShowMessage("/FeedbackPanel/FeedbackSuccess");
}

void SettingPanel::Fanpage() { MyDebug::Log("Open fanpage"); }

// The page closes first, then the level, and home is set up last, after the interstitial has been
// requested.
void SettingPanel::ToHome() {
    Close();
    Click();
    if (auto* gc = GameController::Instance()) gc->Close();
    if (auto* hub = MasterControl::Instance()) hub->ShowInterstitialAd();
    if (auto* home = Home::Instance()) {
        home->SetUp();
        home->Show();
    }
}

// Unlike ToHome, this leaves the GameController alone and asks for the shop's SetUp rather than
// its bare Show.
void SettingPanel::ToShop() {
    Close();
    Click();
    if (auto* hub = MasterControl::Instance()) hub->ShowInterstitialAd();
    ScreenRoutes::OpenCoinShop(false);
}

void SettingPanel::OpenLanguage() {
    Click();
    if (auto* lang = LanguagePanel::Instance()) lang->SetUp(false);
}

void SettingPanel::DevDigit(int digit) {
    // Three digits at most, so the number typed stays within 999 and fits an int when DevApply
    // converts it. A fourth digit or a value outside 0 to 9 is ignored, and the label is simply
    // redrawn.
    if (level.size() < 3 && digit >= 0 && digit <= 9) level += char('0' + digit);
    if (devLevelText) devLevelText->SetText(level);
}

void SettingPanel::DevClear() {
    level.clear();
    if (devLevelText) devLevelText->SetText(level);
}

void SettingPanel::DevApply() {
    // An empty field would make stoi throw, so the press does nothing and the page stays open.
    if (level.empty()) return;
    int n = std::stoi(level);
    auto* gc = GameController::Instance();
    // The jump stays in the mode being played, or uses Mode0 without a GameController. The mode is
    // read before Close, ahead of anything closing may change.
    GameMode mode = gc ? gc->currentMode : GameMode::Mode0;
    Close();
    // Leading zeros do no harm: "042" starts level 42. "0" or "000" closes the page without
    // starting a level.
    if (n >= 1)
        if (auto* c = Controller::Instance()) c->PlayChallenge(n, mode, false);
}
