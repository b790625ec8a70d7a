/*
 * Decides whether a host may be contacted, and extracts the host from a URL for that check. The
 * mode starts as loopback-only and is atomic; a mutex guards the separate set of refused hosts,
 * which keeps the warnings to one per host until ResetLog.
 */
#include "engine/net/NetPolicy.h"

#include "engine/core/Log.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <set>

namespace zv {

namespace {
std::atomic<Outbound> policy{Outbound::LoopbackOnly};
std::mutex logMutex;
std::set<std::string>& Logged() {
    static std::set<std::string> s;
    return s;
}
} // namespace

void NetPolicy::Set(Outbound outbound) { policy = outbound; }
Outbound NetPolicy::Get() { return policy; }

bool NetPolicy::Parse(std::string_view text, Outbound& out) {
    if (text == "loopback-only") out = Outbound::LoopbackOnly;
    else if (text == "any") out = Outbound::Any;
    else return false;
    return true;
}

bool NetPolicy::IsLoopbackHost(std::string_view hostView) {
    std::string host(hostView);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host == "localhost") return true;
    in_addr v4{};
    // In host byte order the first part is the top byte: 0x7F000001 >> 24 is 127, so the whole 127
    // block counts as loopback.
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        // A mapped IPv4 address sits in bytes 12 to 15, so byte 12 is its first part.
        if (IN6_IS_ADDR_V4MAPPED(&v6)) return v6.s6_addr[12] == 127;
    }
    return false;
}

bool NetPolicy::Allows(std::string_view host, std::string_view what) {
    if (policy == Outbound::Any || IsLoopbackHost(host)) return true;
    std::lock_guard lock(logMutex);
    if (Logged().insert(std::string(host)).second)
        Log::Warning("network: refused " + std::string(what) + " to " + std::string(host) +
                     " (outbound is loopback-only; nothing was sent)");
    return false;
}

std::string NetPolicy::HostOf(std::string_view url) {
    CURLU* u = curl_url();
    if (!u) return {};
    std::string out;
    std::string text(url);
    // curl's own parser reads the URL here as it does for the transfer, so both see the same host.
    // A URL it rejects gives an empty string.
    if (curl_url_set(u, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        char* host = nullptr;
        if (curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) out = host;
        curl_free(host);
    }
    curl_url_cleanup(u);
    if (out.size() >= 2 && out.front() == '[' && out.back() == ']') out = out.substr(1, out.size() - 2);
    return out;
}

void NetPolicy::ResetLog() {
    std::lock_guard lock(logMutex);
    Logged().clear();
}

} // namespace zv
