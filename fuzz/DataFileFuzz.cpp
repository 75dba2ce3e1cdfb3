// libFuzzer driver: one input is one data file beside the project's own data.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEntries::DataFile({reinterpret_cast<const char*>(data), size});
    return 0;
}
