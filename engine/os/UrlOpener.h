#pragma once
// Opening a link with the system (browser, store, mail). Every link is checked first: https: and
// mailto: only (plain http: to a loopback host), no whitespace or control characters, at most
// 2,048 characters, nothing that starts with "-". The desktop backend hands the URL to
// SDL_OpenURL as one argument (no shell); the headless one only logs what would have opened.
#include <memory>
#include <string>
#include <vector>

namespace zv {

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // The URL has passed the check. True when the system took it.
    virtual bool Open(const std::string& url) = 0;
};

class SdlUrlOpener final : public IUrlOpener {
public:
    bool Open(const std::string& url) override;
};

class HeadlessUrlOpener final : public IUrlOpener {
public:
    bool Open(const std::string& url) override;
    std::vector<std::string> opened; // what would have been opened, oldest first
};

class UrlOpener {
public:
    static constexpr size_t kMaxLength = 2048;
    // Empty when the URL may be opened, else why not.
    static std::string Check(const std::string& url);
    // Checks, then opens through the installed backend; a refusal is logged and false.
    static bool Open(const std::string& url);
    static void Set(std::shared_ptr<IUrlOpener> opener);
    static IUrlOpener& Get();
};

} // namespace zv
