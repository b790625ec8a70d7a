/*
 * Keeps a login flag for the run and lets sharing and game requests through only once it is set.
 * Without a login, ShareLink and FacebookGameRequest just open the consent panel and return; the
 * action is not resumed after consent, so it has to be called again. The panel's answer arrives in
 * OnConsent, which runs the callback that Login stored.
 */
#include "game/services/FacebookManager.h"

#include "engine/os/Clipboard.h"
#include "game/flow/LaunchOptions.h"
#include "game/flow/MyDebug.h"
#include "game/screens/Home.h"
#include "game/services/FacebookLoginPanel.h"
#include "game/services/MasterControl.h"
#include "game/services/RemoteSettings.h"

namespace {

// Percent-encodes everything but the unreserved characters, so no text can add a header or
// another recipient to the mail link.
std::string Encode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned so that c >> 4 stays between 0 and 15 for bytes above 127. UTF-8 text is
    // encoded byte by byte: C3 A9 becomes %C3%A9.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
            c == '~')
            out += char(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

void FacebookManager::OnCreated() {
    MyDebug::Log("FacebookManager: start");
    // The first instance keeps the slot; OnDestroyed clears it only when that same instance goes.
    if (!instance_) instance_ = zv::Ref<FacebookManager>(this);
    if (initialized_) {
        MyDebug::Log("FacebookManager: already initialized; app activated");
        return;
    }
    // Our client has nothing to load: initialising completes at once.
    MyDebug::Log("FacebookManager: initializing");
    initialized_ = true;
    MyDebug::Log("FacebookManager: app activated");
}

void FacebookManager::OnFirstFrame() {
    if (!LaunchOptions::Current().shareOnStart || instance_.Get() != this) return;
    // --share: no screen has the control, so developers press it from the command line. Once the
    // home screen is up it is pressed, and pressed again after a login it opened, as a player
    // would after signing in.
    StartSequence([](FacebookManager* self) -> zv::Seq {
        // The panel must exist too, or Login would fail at once. self is a parameter rather than a
        // capture because the coroutine keeps its parameters, while captures would die with the
        // temporary lambda.
        co_await zv::Until([] { return Home::Instance() && FacebookLoginPanel::Instance(); });
        co_await zv::WaitUnscaled(3);
        bool wasIn = self->loggedIn_;
        self->ShareLink();
        if (wasIn) co_return;
        // OnConsent empties pendingLogin_ on either answer, so a refusal ends this wait as well.
        co_await zv::Until([self] { return self->loggedIn_ || !self->pendingLogin_; });
        if (self->loggedIn_) self->ShareLink();
    }(this));
}

void FacebookManager::OnDestroyed() {
    if (instance_.Get() == this) instance_ = {};
}

std::string FacebookManager::Link() {
    std::string link = RemoteSettings::Current().shareLink, why;
    if (!RemoteSettings::CheckShareLink(link, why)) {
        MyDebug::LogError("FacebookManager: share link \"" + link + "\" refused (" + why + ")");
        return "";
    }
    return link;
}

// A refused link leaves only the description here, so ShareLink tests Link() before using this
// text.
std::string FacebookManager::ShareText() { return std::string(kShareDescription) + Link(); }

std::string FacebookManager::RequestMailLink() {
    return "mailto:?subject=" + Encode(kRequestTitle) + "&body=" + Encode(std::string(kRequestMessage) + " " + Link());
}

void FacebookManager::Login() {
    Login([this](const Result& r) { AuthCallback(r); });
}

void FacebookManager::Login(Callback callback) {
    FacebookLoginPanel* panel = FacebookLoginPanel::Instance();
    if (!panel) {
        MyDebug::LogError("FacebookManager: no login panel in the scene");
        if (callback) callback({true, "no login panel"});
        return;
    }
    // Stored before the panel shows, so an answer finds it. A new login replaces a callback still
    // waiting.
    pendingLogin_ = std::move(callback);
    panel->SetUp(kReadPermissions);
}

void FacebookManager::OnConsent(bool allowed) {
    if (allowed) loggedIn_ = true;
    // Taken out and cleared before the call, so a callback that logs in again does not have its
    // new pending callback wiped. A refusal leaves an earlier login in place.
    Callback cb = std::move(pendingLogin_);
    pendingLogin_ = nullptr;
    if (cb) cb({!allowed, ""});
}

void FacebookManager::AuthCallback(const Result&) {
    if (!loggedIn_) MyDebug::Log("User cancelled login");
}

void FacebookManager::ShareLink() {
    if (!loggedIn_) {
        Login();
        return;
    }
    Result r;
    // The link is tested first, so a refused one leaves the clipboard untouched. Any error also
    // marks the result as cancelled.
    if (Link().empty()) r.error = "no share link";
    else if (!zv::Clipboard::Get().SetText(ShareText())) r.error = "the clipboard did not take the text";
    r.cancelled = !r.error.empty();
    ShareCallback(r);
}

void FacebookManager::ShareCallback(const Result& result) {
    if (result.cancelled || !result.error.empty()) MyDebug::Log("ShareLink Error: " + result.error);
    else MyDebug::Log("ShareLink success!");
}

void FacebookManager::FacebookGameRequest() {
    if (!loggedIn_) {
        Login();
        return;
    }
    Result r;
    MasterControl* hub = MasterControl::Instance();
    if (Link().empty()) r.error = "no share link";
    else if (!hub) r.error = "no service hub";
    else if (!hub->OpenURL(RequestMailLink())) r.error = "the mail link did not open";
    r.cancelled = !r.error.empty();
    AppRequestCallbaack(r);
}

void FacebookManager::AppRequestCallbaack(const Result& result) {
    if (result.cancelled || !result.error.empty()) MyDebug::Log("request Error: " + result.error);
    else MyDebug::Log("request success!");
}
