#pragma once
// The settings of analytics, remote configuration, reminders and sharing, read from the services
// settings (assets/services/services.json, overridden by <data-dir>/services.json). URLs are
// checked as they load: https, or plain http to a loopback host only; a URL that fails is
// logged and reads as empty (no fetch, no collector).
#include <cstdint>
#include <string>

namespace zv {
class ServiceSettings;
}

struct RemoteSettings {
    bool analyticsEnabled = true;
    std::string collectorUrl;        // empty: rows wait for --export-analytics
    int collectorBatch = 50;
    double collectorInterval = 30;   // seconds of unscaled time between uploads
    int64_t queueRowLimit = 10000;
    std::string remoteConfigUrl;     // empty: no fetch (logged)
    double connectTimeout = 5;
    double totalTimeout = 10;
    std::string shareLink = "https://zavuz.example/play";
    static constexpr size_t kBodyLimit = 64 * 1024;

    static RemoteSettings& Current();
    // The fields "analytics", "remoteConfig" and "share" of the services settings.
    static RemoteSettings FromServices(const zv::ServiceSettings& settings);
    // https://host..., or http:// to a loopback host; no user name or password in it.
    static bool CheckUrl(const std::string& url, std::string& why);
    // An https address on the reserved example domain (example, example.com, .org, .net).
    static bool CheckShareLink(const std::string& url, std::string& why);
};
