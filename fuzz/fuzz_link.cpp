/*
 * Parses arbitrary bytes as a link, with the flag off and on, and checks accepted links for
 * control characters.
 */
#include <cstdint>
#include <string_view>

#include "framework/core/ServerContract.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    for (bool fix : {false, true})
        if (auto link = cc::contract::parseLink(in, fix)) {
            // Without the cast, bytes from 0x80 up would compare as negative where char is signed.
            for (char c : *link) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
        }
    return 0;
}
