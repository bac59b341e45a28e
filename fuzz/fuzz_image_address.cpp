/*
 * Parses arbitrary bytes as an image address and checks that an accepted one has no newline in its
 * url and no slash in its file name.
 */
#include <cstdint>
#include <string_view>

#include "framework/core/ServerContract.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    if (auto a = cc::contract::parseImageAddress(in)) {
        FUZZ_CHECK(a->url.find('\n') == std::string::npos);
        FUZZ_CHECK(a->fileName.find('/') == std::string::npos);
    }
    return 0;
}
