#pragma once
// Sharing the game with friends, on our own small social layer: logging in is a consent panel
// that lists the two read permissions (the login lasts the run), sharing copies the description
// with the game's link to the clipboard, and a game request opens a mail link. No screen calls it;
// controls wired in a scene can.
#include "engine/core/Fields.h"
#include "engine/core/World.h"

#include <functional>
#include <string>
#include <vector>

class FacebookManager : public zv::Component {
public:
    static FacebookManager* Instance() { return instance_.Get(); }

    struct Result {
        bool cancelled = false;
        std::string error; // empty when it went through
    };
    using Callback = std::function<void(const Result&)>;

    static inline const std::vector<std::string> kReadPermissions = {"public_profile", "email"};
    static constexpr const char* kShareTitle = "Pullywink";
    static constexpr const char* kShareDescription = "OMG This game is real now! Download now: ";
    static constexpr const char* kRequestMessage = "This game is real!!";
    static constexpr const char* kRequestTitle = "Pullywink";

    bool IsInitialized() const { return initialized_; }
    bool IsLoggedIn() const { return loggedIn_; }

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

    void Login();
    void Login(Callback callback);
    void AuthCallback(const Result& result);
    void ShareLink();
    void FacebookGameRequest();
    void ShareCallback(const Result& result);
    void AppRequestCallbaack(const Result& result);
    void AppLinkCallback(const Result&) {}

    // The consent panel's answer.
    void OnConsent(bool allowed);
    // The share link from the settings, or empty when it is not an https address on the
    // reserved example domain.
    static std::string Link();
    // What a share copies: the description followed by the link.
    static std::string ShareText();
    // The mail link a game request opens.
    static std::string RequestMailLink();

    template <class B>
    static void Reflect(B& t) {
        t.Method("Login", static_cast<void (FacebookManager::*)()>(&FacebookManager::Login))
            .Method("ShareLink", &FacebookManager::ShareLink)
            .Method("FacebookGameRequest", &FacebookManager::FacebookGameRequest);
    }

private:
    static inline zv::Ref<FacebookManager> instance_;
    bool initialized_ = false;
    bool loggedIn_ = false;
    Callback pendingLogin_;
};
