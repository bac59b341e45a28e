/*
 * Checks that parseWholeSeconds agrees with parseWholeNumber on the same bytes, and gives 0 where
 * that finds no number.
 */
#include <cstdint>
#include <string_view>

#include "framework/core/ServerContract.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    auto n = cc::contract::parseWholeNumber(in);
    int s = cc::contract::parseWholeSeconds(in);
    FUZZ_CHECK(s == n.value_or(0));
    return 0;
}
