// Vocabularies and the localization configuration: any bytes through the data-asset reader.
#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"
#include "game/localization/LocalizationConfig.h"
#include "game/localization/VocabulariesAsset.h"

#include <cstdint>

// Feeds one parsed JSON value to two asset types, so a document shaped for one also tries the
// other with unexpected fields. Results and error text are not checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = [] {
        zv::Log::SetEchoInfo(false);
        RegisterAllTypes();
        return true;
    }();
    (void)registered;
    // The last argument turns exceptions off, so malformed text yields a discarded value.
    zv::Json j = zv::Json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    std::string error;
    VocabulariesAsset vocabulary;
    zv::ReadDataAsset(j, "fuzz vocabulary.json", vocabulary, &error);
    LocalizationConfig config;
    zv::ReadDataAsset(j, "fuzz config.json", config, &error);
    return 0;
}
