// The record's date-time texts: every parser takes any text, and what it accepts formats back to a
// text it accepts again.
#include "engine/os/DateTime.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto t = zv::DateTime::Parse(text)) {
        if (!zv::DateTime::Parse(t->Format())) std::abort();
    }
    zv::DateTime::ParseLongDate(text);
    zv::DateTime::ParseDateOrDateTime(text);
    return 0;
}
