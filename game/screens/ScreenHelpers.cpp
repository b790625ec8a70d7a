/*
 * Stateless helpers that ask a singleton or a compile-time constant and hand back a ready answer.
 * The lookups cope with an absent instance: without a message box nothing is shown, without a
 * LevelManager the level count is 0, without a CoinManager a hint goes to PrefInfo, and without a
 * MasterControl a link goes to zv::UrlOpener.
 */
#include "game/screens/ScreenHelpers.h"

#include <cctype>

#include "engine/os/UrlOpener.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MyDebug.h"
#include "game/localization/Localization.h"
#include "game/progress/CoinManager.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/MessagePanel.h"
#include "game/services/MasterControl.h"

namespace ScreenHelpers {

void ShowMessage(const std::string& path, const std::string& suffix) {
    if (auto* box = MessagePanel::Instance())
        box->SetUp(Localization::GetEntry(nullptr, path).Content + suffix,
                   Localization::GetEntry(nullptr, "/Common/MessageText").Content, false);
}

void GiveHint(bool tell) {
    if (tell)
        if (auto* box = MessagePanel::Instance())
            box->SetUp(Localization::GetEntry(nullptr, "/Common/YouReceived", "").Content,
                       Localization::GetEntry(nullptr, "/Common/CongratulationText", "").Content, false);
    PrefOutcome reward;
    // Exactly one branch runs, so the hint counts once; with no wallet in the scene PrefInfo is
    // credited directly and the hint is not lost.
    if (auto* wallet = CoinManager::Instance()) wallet->AddHint(1);
    else PrefInfo::AddHint(1);
}

std::string LevelText(int n) { return Localization::GetEntry(nullptr, "/Common/LevelText").Content + " " + std::to_string(n); }

int TotalLevel(GameMode mode) { return LevelManager::Instance() ? LevelManager::Instance()->GetTotalLevel(mode) : 0; }

std::string AppVersion() {
#ifdef ZAVUZ_VERSION
    return ZAVUZ_VERSION;
#else
    return "0.0.0";
#endif
}
std::string ProductName() { return "Zavuz"; }
std::string PackageId() { return "com.zavuz.game"; }

bool OpenURL(const std::string& url) {
    if (auto* hub = MasterControl::Instance()) return hub->OpenURL(url);
    return zv::UrlOpener::Open(url);
}

std::string UrlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, since a negative char is undefined for isalnum and would index outside hex. Bytes
    // are encoded one by one: a space becomes %20, and the two UTF-8 bytes C3 A9 become %C3%A9.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') out += char(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace ScreenHelpers
