/*
 * Reads the services settings into a RemoteSettings and decides which addresses may be used.
 * FromServices starts from the struct's defaults, gives each number a permitted range, and keeps
 * an address only after CheckUrl or CheckShareLink accepts it. Both checks rest on Authority,
 * which splits off the scheme and host. Current hands out one process-wide instance that begins
 * with the defaults; FromServices returns a separate value and does not touch it.
 */
#include "game/services/RemoteSettings.h"

#include "engine/net/NetPolicy.h"
#include "engine/net/ServiceSettings.h"
#include "game/flow/MyDebug.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string s) {
    // The parameter is unsigned char because std::tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The authority of an http(s) URL ("host:port" part); empty when there is none.
bool Authority(const std::string& url, std::string& scheme, std::string& host, std::string& why) {
    size_t sep = url.find("://");
    if (sep == std::string::npos) {
        why = "not an absolute URL";
        return false;
    }
    scheme = Lower(url.substr(0, sep));
    std::string rest = url.substr(sep + 3);
    std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    // Only the authority is searched, so an "@" later in the path or query is allowed.
    if (authority.find('@') != std::string::npos) {
        why = "a user name or password in the URL";
        return false;
    }
    for (char c : url)
        if ((unsigned char)c <= 0x20 || c == 0x7f || c == '\\') {
            why = "a space, control character or backslash in the URL";
            return false;
        }
    // A bracketed IPv6 host contains colons itself, so it ends at the bracket: "[::1]:80" gives
    // "::1". Without a closing bracket the host is empty and is refused below.
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        host = close == std::string::npos ? "" : authority.substr(1, close - 1);
    } else {
        // The port is dropped and case is folded: "Play.Example:8443" gives "play.example".
        host = Lower(authority.substr(0, authority.find(':')));
    }
    if (host.empty()) {
        why = "no host";
        return false;
    }
    return true;
}

} // namespace

RemoteSettings& RemoteSettings::Current() {
    static RemoteSettings settings;
    return settings;
}

bool RemoteSettings::CheckUrl(const std::string& url, std::string& why) {
    std::string scheme, host;
    if (!Authority(url, scheme, host, why)) return false;
    if (scheme == "https") return true;
    if (scheme == "http" && zv::NetPolicy::IsLoopbackHost(host)) return true;
    why = scheme == "http" ? "plain http to " + host + " (only https, or http to loopback)" : "scheme " + scheme;
    return false;
}

bool RemoteSettings::CheckShareLink(const std::string& url, std::string& why) {
    std::string scheme, host;
    if (!Authority(url, scheme, host, why)) return false;
    if (scheme != "https") {
        why = "not https";
        return false;
    }
    for (const char* domain : {"example", "example.com", "example.org", "example.net"}) {
        std::string d = domain;
        // The dot is part of the comparison, so "play.example" matches "example" and "myexample"
        // does not. The size test comes first to keep the start position from wrapping below zero.
        if (host == d || (host.size() > d.size() && host.compare(host.size() - d.size() - 1, d.size() + 1, "." + d) == 0))
            return true;
    }
    why = "host " + host + " is not on the reserved example domain";
    return false;
}

RemoteSettings RemoteSettings::FromServices(const zv::ServiceSettings& ss) {
    RemoteSettings s;
    s.analyticsEnabled = ss.Bool("analytics.enabled", s.analyticsEnabled);
    s.collectorBatch = int(ss.Integer("analytics.collectorBatch", s.collectorBatch, 1, 1000));
    s.collectorInterval = ss.Number("analytics.collectorInterval", s.collectorInterval, 1, 86400);
    s.queueRowLimit = ss.Integer("analytics.queueRowLimit", s.queueRowLimit, 100, 10000000);
    s.connectTimeout = ss.Number("remoteConfig.connectTimeout", s.connectTimeout, 0.001, 60);
    s.totalTimeout = ss.Number("remoteConfig.timeout", s.totalTimeout, 0.001, 120);
    // Every address is checked as the settings load; one that fails is not used at all.
    auto url = [&](const char* path, std::string& out) {
        std::string text = ss.String(path, ""), why;
        // An unset address is not an error: the field keeps its default and nothing is logged.
        if (text.empty()) return;
        if (CheckUrl(text, why)) out = text;
        else MyDebug::LogError(std::string("services: ") + path + " \"" + text + "\" refused (" + why + "); not used");
    };
    url("analytics.collector", s.collectorUrl);
    url("remoteConfig.url", s.remoteConfigUrl);
    std::string link = ss.String("share.link", s.shareLink), why;
    if (CheckShareLink(link, why)) {
        s.shareLink = link;
    } else {
        MyDebug::LogError("services: share.link \"" + link + "\" refused (" + why + "); sharing is off");
        // Clearing matters because the field still holds the built-in link, which would otherwise
        // be shared in place of the refused one.
        s.shareLink.clear();
    }
    return s;
}
