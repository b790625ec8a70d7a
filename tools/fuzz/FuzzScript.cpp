// Touch scripts: any text is a script or an error naming the line.
#include "engine/core/Log.h"
#include "engine/script/TouchScript.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::Log::SetEchoInfo(false);
    zv::TouchScript script;
    std::string error;
    if (!script.Parse(std::string(reinterpret_cast<const char*>(data), size), &error) && error.empty()) std::abort();
    return 0;
}
