/*
 * Makes a file name from arbitrary bytes and checks its length, path separators, dots and control
 * characters; an empty name passes.
 */
#include <cstdint>
#include <string_view>

#include "framework/core/SafeFileName.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string name = cc::safeFileName(std::string_view(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(name.size() <= cc::kMaxSafeFileNameLength);
    FUZZ_CHECK(name.find('/') == std::string::npos && name.find('\\') == std::string::npos);
    FUZZ_CHECK(name.find("..") == std::string::npos);
    // The search for two dots misses a single one, which names the current directory.
    FUZZ_CHECK(name != ".");
    for (char c : name) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    return 0;
}
