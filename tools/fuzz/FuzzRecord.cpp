// The record's value readers: a record filled from the bytes (any key of the game, any kind, any
// value), then every reader; each value must come back within its meaning, and nothing may hang.
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/flow/Controller.h"
#include "game/progress/PrefInfo.h"
#include "game/progress/PrefKey.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Decodes the input as a run of write commands, each a head byte and a payload, and applies them
// to a new in-memory store. Reader hands out the bytes, and Check turns a value outside its range
// into an abort. The store is installed before the first write, and the getters run only once the
// bytes are used up.
const char* const kKeys[] = {"TotalUnlockedLevel_Mode0", "TotalUnlockedLevel_Mode1", "Star1_Mode0", "Star2_Mode0",
                             "Stats_1_Mode0", "Heart", "TotalExtraLife", "UnlimitedHeart", "Coin", "Gem", "Hint",
                             "IQ", "IQTest", "CurrentDailyIndex", "LastDieTime", "LastDayLogin", "AdSetting_level",
                             "TotalStar_Mode0", "DayClaimed", "Complete7Day"};

struct Reader {
    const uint8_t* p;
    size_t n;
    // Takes all k bytes or none: when too few remain, p and n stay as they were, so the caller can
    // still read the rest.
    bool Take(void* out, size_t k) {
        if (n < k) return false;
        std::memcpy(out, p, k);
        p += k;
        n -= k;
        return true;
    }
};

void Check(bool ok) {
    if (!ok) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (zv::Log::SetEchoInfo(false), zv::Log::SetFileLimit(1 << 20), true);
    (void)quiet;
    zv::Prefs::Set(zv::PrefsStore::OpenInMemory());
    ForgetReportedPrefs();
    auto& store = zv::Prefs::Get();
    Reader r{data, size};
    uint8_t head = 0;
    while (r.Take(&head, 1)) {
        // The low five bits give 0 to 31, wrapped onto 20 keys. Head 0x56 has low bits 22, so
        // index 2, and top bits 1, a float.
        const char* key = kKeys[(head & 0x1F) % (sizeof kKeys / sizeof *kKeys)];
        switch (head >> 6) {
        case 0: {
            int32_t v = 0;
            // This leaves only the switch; the one to three bytes left over are then read as new
            // heads.
            if (!r.Take(&v, 4)) break;
            store.SetInt(key, v);
            break;
        }
        case 1: {
            float v = 0;
            if (!r.Take(&v, 4)) break;
            store.SetFloat(key, v);
            break;
        }
        default: {
            uint8_t len = 0;
            if (!r.Take(&len, 1)) break;
            // The length is cut to what remains, so the next Take cannot fail: len 200 with 5
            // bytes left gives a 5-byte text.
            std::string text(size_t(std::min<size_t>(len, r.n)), '\0');
            r.Take(text.data(), text.size());
            store.SetString(key, text);
            break;
        }
        }
    }
    for (GameMode m : {GameMode::Mode0, GameMode::Mode1}) {
        int u = PrefInfo::GetTotalUnlockedLevel(m);
        Check(u >= 1 && u <= PrefInfo::LevelCount(m) + 1);
        Check(PrefInfo::GetTotalStar(m) >= 0);
        int s = PrefInfo::GetLevelStar(1, m);
        Check(s >= 0 && s <= 3);
        int c = PrefInfo::GetLevelCompletion(1, m);
        Check(c >= 0 && c <= 9);
    }
    int h = PrefInfo::GetHeart();
    Check(h >= 0 && h <= kMaxExtraLives);
    float iq = PrefInfo::GetIQ();
    Check(std::isfinite(iq) && iq >= kMinIQ && iq <= kMaxIQ);
    int d = PrefInfo::CurrentDailyIndex();
    Check(d >= 0 && d <= 6);
    float seeded = Controller::SeedIQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0));
    Check(std::isfinite(seeded));
    // Both ends of the int range meet whatever balance was stored; the result is not checked.
    PrefInfo::AddCoin(INT32_MAX);
    PrefInfo::AddCoin(INT32_MIN);
    PrefInfo::LastDayLoginDate();
    PrefInfo::GetLastDieTime();
    return 0;
}
