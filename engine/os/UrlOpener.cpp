/*
 * Checks links and passes the good ones to a replaceable backend. Open runs Check first, so a
 * backend reached that way sees only links that passed, while a refusal is logged and returned as
 * false. The backend is shared by the whole process and starts as a headless one that records
 * links, until Set installs another.
 */
#include "engine/os/UrlOpener.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <curl/curl.h>

#include <arpa/inet.h>

namespace zv {

namespace {

std::shared_ptr<IUrlOpener>& Current() {
    static std::shared_ptr<IUrlOpener> o = std::make_shared<HeadlessUrlOpener>();
    return o;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string s) {
    for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

bool LoopbackHost(const std::string& url) {
    CURLU* u = curl_url();
    // An unparsable URL leaves this empty, which matches none of the tests below and so counts as
    // not loopback.
    std::string host;
    if (u && curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* h = nullptr;
        if (curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK && h) host = h;
        curl_free(h);
    }
    if (u) curl_url_cleanup(u);
    // An IPv6 host comes in brackets, which inet_pton does not take: "[::1]" becomes "::1".
    if (host.size() >= 2 && host.front() == '[') host = host.substr(1, host.size() - 2);
    if (host == "localhost") return true;
    in_addr a{};
    if (inet_pton(AF_INET, host.c_str(), &a) == 1) return (ntohl(a.s_addr) >> 24) == 127;
    in6_addr b{};
    return inet_pton(AF_INET6, host.c_str(), &b) == 1 && IN6_IS_ADDR_LOOPBACK(&b);
}

} // namespace

std::string UrlOpener::Check(const std::string& url) {
    if (url.empty()) return "empty";
    if (url.size() > kMaxLength) return "longer than 2048 characters";
    if (url[0] == '-') return "starts with '-'";
    // Unsigned, because a signed char would make UTF-8 bytes negative and refuse them as control
    // characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return "has whitespace or control characters";
    std::string low = Lower(url);
    if (low.rfind("https://", 0) == 0) return low.size() > 8 ? "" : "has no host";
    if (low.rfind("mailto:", 0) == 0) return low.size() > 7 ? "" : "has no address";
    if (low.rfind("http://", 0) == 0) return LoopbackHost(url) ? "" : "plain http only to this machine";
    return "not an https: or mailto: link";
}

bool UrlOpener::Open(const std::string& url) {
    std::string why = Check(url);
    if (!why.empty()) {
        // The link itself may be the junk; a bounded piece of it is enough to find the caller.
        std::string shown = url.substr(0, 120);
        // A line break in the link would otherwise split the log entry.
        for (char& c : shown)
            if ((unsigned char)c < 0x20 || c == 0x7F) c = '?';
        Log::Warning("open URL refused (" + why + "): " + shown);
        return false;
    }
    return Get().Open(url);
}

void UrlOpener::Set(std::shared_ptr<IUrlOpener> opener) {
    Current() = opener ? std::move(opener) : std::make_shared<HeadlessUrlOpener>();
}

// The reference is good only while that backend stays installed or someone else holds it, so do
// not keep it across Set.
IUrlOpener& UrlOpener::Get() { return *Current(); }

bool SdlUrlOpener::Open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(std::string("open URL failed: ") + SDL_GetError());
        return false;
    }
    Log::Info("opened " + url);
    return true;
}

bool HeadlessUrlOpener::Open(const std::string& url) {
    Log::Info("headless: would open " + url);
    opened.push_back(url);
    return true;
}

} // namespace zv
