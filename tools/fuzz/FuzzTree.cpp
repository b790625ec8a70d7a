// Templates and scenes: any bytes read as JSON, then as one object tree and as a scene. A tree is
// built whole or refused with an error; nothing else may happen.
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<zv::World> world = [] {
        zv::Log::SetEchoInfo(false);
        RegisterAllTypes();
        return std::make_unique<zv::World>();
    }();
    zv::Json j = zv::Json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    std::string error;
    auto tree = zv::TreeReader::ReadTemplate(j, "fuzz.json", &error);
    if (!tree && error.empty()) std::abort(); // a refusal always says why
    error.clear();
    auto roots = zv::TreeReader::ReadScene(j, "fuzz scene.json", &error);
    if (roots.empty() && error.empty() && !(j.is_object() && j.contains("objects") && j["objects"].empty())) std::abort();
    return 0;
}
