// Remote configuration: any bytes as a fetched document, then applied to a fresh record. What is
// stored must be what the game accepts for each key (the readers rely on it), and whatever the
// document holds, the lives table in force stays one the game can run on.
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/progress/HeartManager.h"
#include "game/progress/PrefKey.h"
#include "game/progress/PrefKeys.h"
#include "game/services/RemoteConfig.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        zv::Log::SetEchoInfo(false);
        zv::Log::SetFileLimit(1 << 20);
        if (const char* assets = std::getenv("ZAVUZ_ASSETS")) zv::Assets::SetRoot(assets);
        return true;
    }();
    (void)ready;
    zv::Prefs::Set(zv::PrefsStore::OpenInMemory());
    ForgetReportedPrefs();
    RemoteConfig::ResetLog();
    HeartManager::REFILL_TIMES = HeartManager::kBuiltInRefillTimes;

    const std::string body(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> values;
    std::string error;
    if (!RemoteConfig::ParseDocument(body, values, error)) {
        Check(!error.empty()); // a refusal says why
        return 0;
    }
    for (auto& [key, value] : values) Check(RemoteConfig::Accepted().count(key) == 1);
    int reloads = 0;
    RemoteConfig::Apply(values, [&] { ++reloads; });
    Check(reloads <= 1);

    auto& store = zv::Prefs::Get();
    for (const RemoteConfig::Key& k : RemoteConfig::Keys()) {
        if (!store.HasKey(k.stored)) continue;
        std::string why;
        switch (k.kind) {
        case RemoteConfig::Kind::Integer: {
            int v = store.GetInt(k.stored, k.min - 1);
            Check(v >= k.min && v <= k.max);
            break;
        }
        case RemoteConfig::Kind::List: {
            auto list = ListPref::Parse(store.GetString(k.stored, ""));
            Check(list && list->size() >= 4);
            for (int v : *list) Check(v >= k.min && v <= k.max);
            break;
        }
        case RemoteConfig::Kind::LivesTable:
            Check(RemoteConfig::CheckLivesTable(store.GetString(k.stored, ""), why));
            break;
        }
    }
    std::string why;
    Check(RemoteConfig::CheckLivesTable(HeartManager::REFILL_TIMES, why));
    // The lives table rule on its own, with the raw bytes as the table.
    RemoteConfig::CheckLivesTable(body, why);
    return 0;
}
