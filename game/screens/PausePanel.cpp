/*
 * Runs the pause dialog: SetUp blocks taps, stops time, refreshes the switches and the flag, then
 * opens, and Close gives taps and time back. The sound and music switches flip a saved preference
 * and return its new state, which picks the object to show. Handlers that leave the level call
 * Close too, so the time scale does not stay at 0 after them. The level field is kept as text and
 * parsed when it is stepped or applied.
 */
#include "game/screens/PausePanel.h"

#include "game/audio/SoundManager.h"
#include "game/flow/GameController.h"
#include "game/flow/MyDebug.h"
#include "game/localization/Localization.h"
#include "game/progress/PrefKeys.h"
#include "game/screens/LevelChallengePanel.h"
#include "game/screens/ScreenRoutes.h"
#include "game/screens/Vibration.h"
#include "game/services/MasterControl.h"

#include <charconv>

namespace {
void Click() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
}
} // namespace

void PausePanel::OnDestroyed() { Localization::RemoveOnSwitchLanguageDelegate(languageListener_); }

void PausePanel::PostInit() {
    // This replaces the base PostInit, so without this call Instance() would not find the panel.
    Remember();
    // PostInit runs twice for a panel that is both listed in PanelManager and a child of it, so
    // the map is rebuilt from empty.
    flagDict.clear();
    if (flagSprites.size() < keys.size())
        MyDebug::LogError("PausePanel: " + std::to_string(flagSprites.size()) + " flags for " + std::to_string(keys.size()) +
                          " languages");
    // Flags pair with languages by index and the shorter list ends the loop: with 4 keys and 3
    // flags the fourth language gets no entry.
    for (size_t i = 0; i < keys.size() && i < flagSprites.size(); ++i) flagDict[keys[i]] = flagSprites[i];
    Check();
    // An id of 0 means not registered yet; the test keeps a second PostInit from adding another
    // listener.
    if (languageListener_ == 0)
        languageListener_ = Localization::AddOnSwitchLanguageDelegate([ref = zv::Ref<PausePanel>(this)] {
            if (ref) ref->OnLanguageChanged();
        });
}

void PausePanel::SetLook(zv::Object* on, zv::Object* off, bool isOn) {
    if (on) on->SetActive(isOn);
    if (off) off->SetActive(!isOn);
}

// Runs from PostInit as well as from SetUp, so the loop is also paused once at initialisation.
void PausePanel::Check() {
    SetLook(unmuteObj.Get(), muteObj.Get(), PrefKeys::SoundOn.Get() == 1);
    SetLook(unmuteMusicObj.Get(), muteMusicObj.Get(), PrefKeys::MusicOn.Get() == 1);
    SetLook(vibrationObj.Get(), unVibrationObj.Get(), PrefKeys::Vibration.Get() == 1);
    OnLanguageChanged();
    if (auto* sound = SoundManager::Instance()) sound->PauseLoop();
}

void PausePanel::OnLanguageChanged() {
    if (!flagImg) return;
    // A code without a flag of its own (the Chinese vocabulary) shows the first language's.
    auto it = flagDict.find(PrefKeys::Language.Get());
    if (it == flagDict.end()) it = flagDict.find(keys.empty() ? "" : keys.front());
    // If the first language has no flag either, the image keeps its sprite.
    if (it != flagDict.end()) flagImg->SetSprite(it->second);
}

void PausePanel::SetUp() {
    if (auto* gc = GameController::Instance()) gc->canTap = false;
    zv::Time::SetTimeScale(0);
    Check();
    if (devRow) devRow->SetActive(ScreenRoutes::UnlockAll());
    ShowLevelField();
    Show();
}

// Panel::OnBack calls Close too, so closing that way also undoes the freeze made in SetUp.
void PausePanel::Close() {
    if (auto* gc = GameController::Instance()) gc->canTap = true;
    zv::Time::SetTimeScale(1);
    Hide();
}

// Returns the new state, not the old one; Sound passes it straight to SetLook.
bool PausePanel::SFXToggle() {
    if (PrefKeys::SoundOn.Get() == 1) {
        if (auto* sound = SoundManager::Instance()) sound->StopSFX();
        PrefKeys::SoundOn.Set(0);
        return false;
    }
    PrefKeys::SoundOn.Set(1);
    return true;
}

bool PausePanel::MusicToggle() {
    SoundManager* sound = SoundManager::Instance();
    if (PrefKeys::MusicOn.Get() == 1) {
        if (sound) sound->PauseMusic();
        PrefKeys::MusicOn.Set(0);
        return false;
    }
    if (sound) {
        sound->ContinueMusic();
        sound->ContinueLoop();
    }
    PrefKeys::MusicOn.Set(1);
    return true;
}

bool PausePanel::VibrationToggle() { return Vibration::Toggle(); }

void PausePanel::Sound() {
    Click();
    bool on = SFXToggle();
    SetLook(unmuteObj.Get(), muteObj.Get(), on);
}

void PausePanel::Music() {
    Click();
    MyDebug::Log("Music");
    bool on = MusicToggle();
    SetLook(unmuteMusicObj.Get(), muteMusicObj.Get(), on);
}

// Shares its name with the Vibration used below. Before a :: the lookup ignores functions, so
// Vibration::Vibrate does not find this method.
void PausePanel::Vibration() {
    MyDebug::Log("Vibration");
    Click();
    bool on = VibrationToggle();
    SetLook(vibrationObj.Get(), unVibrationObj.Get(), on);
    // A short pulse says what the switch now means (nothing when it was just turned off).
    Vibration::Vibrate(30);
}

void PausePanel::Resume() {
    Close();
    Click();
    // Matches the PauseLoop in Check; Close does not resume the loop.
    if (auto* sound = SoundManager::Instance()) sound->ContinueLoop();
}

void PausePanel::Retry() {
    if (auto* gc = GameController::Instance()) gc->Retry();
    // Comes after the restart, so taps on and time scale 1 are the last values written.
    Close();
    Click();
}

void PausePanel::SelectLevel() {
    Close();
    GameController* gc = GameController::Instance();
    if (!gc) return;
    // The level ends in every mode: a challenge mode's list would otherwise open over a level
    // that keeps running. A challenge mode's list opens over the home screen, which it returns to.
    if (gc->currentMode == GameMode::Mode0) gc->ToLevelMenu();
    else {
        // Copied before gc->Close(), so the list opens for the mode just left whatever closing
        // does to the controller's state.
        GameMode mode = gc->currentMode;
        gc->Close();
        if (auto* list = LevelChallengePanel::Instance()) list->SetUp(mode);
    }
    if (auto* sound = SoundManager::Instance()) {
        sound->PlayMusic(SFX::menutheme, 0.5f);
        sound->ResetLoop();
    }
}

void PausePanel::BackHome() {
    // Time runs again before the level is closed and the ad is requested.
    Close();
    if (auto* gc = GameController::Instance()) gc->Close();
    if (auto* hub = MasterControl::Instance()) hub->ShowInterstitialAd();
    Click();
    if (auto* sound = SoundManager::Instance()) sound->ResetLoop();
}

void PausePanel::Setting() {
    Close();
    Click();
}

void PausePanel::GoToShop() {
    Close();
    if (auto* gc = GameController::Instance()) gc->Clear();
    ScreenRoutes::OpenCoinShop();
}

// Accepts a whole number from 1 up with spaces or tabs around it: " 12 " gives 12. "12a" fails
// because parsing stops before the end, "0" and "-3" because they are below 1, "+5" because
// from_chars takes no plus sign, and a number too big for int through r.ec.
std::optional<int> PausePanel::ParseLevel(const std::string& text) {
    size_t b = text.find_first_not_of(" \t");
    size_t e = text.find_last_not_of(" \t");
    // Blank text has to leave here, before b is used as an offset.
    if (b == std::string::npos) return std::nullopt;
    const char* first = text.data() + b;
    // One past the last character kept, as from_chars expects.
    const char* last = text.data() + e + 1;
    int value = 0;
    auto r = std::from_chars(first, last, value);
    if (r.ec != std::errc() || r.ptr != last || value < 1) return std::nullopt;
    return value;
}

void PausePanel::SetLevelText(const std::string& text) {
    level = text;
    ShowLevelField();
}

void PausePanel::StepLevel(int delta) {
    // Text that is no level counts as 0, so a step of +1 gives 1. From 1, a step of -1 stays at 1.
    int now = ParseLevel(level).value_or(0);
    SetLevelText(std::to_string(std::max(1, now + delta)));
}

void PausePanel::ShowLevelField() {
    if (levelField) levelField->SetText(level);
}

void PausePanel::Apply() {
    std::optional<int> n = ParseLevel(level);
    // Returning before Close keeps the dialog open and the game frozen, so the text can be
    // corrected.
    if (!n) {
        MyDebug::LogWarning("PausePanel: \"" + level + "\" is not a level number; staying paused");
        return;
    }
    GameController* gc = GameController::Instance();
    if (!gc) return;
    // Close comes first so that its writes to canTap and the time scale cannot override what the
    // new level sets up.
    Close();
    gc->SetUp(*n, gc->currentMode, false, false);
}
