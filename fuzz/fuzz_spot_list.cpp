/*
 * Parses arbitrary bytes as a spot list and checks that only empty input gives no list and that no
 * entry keeps a comma.
 */
#include <cstdint>
#include <string_view>

#include "framework/core/ServerContract.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    auto list = cc::contract::parseSpotList(in);
    FUZZ_CHECK(list.has_value() == !in.empty());
    if (list)
        for (const auto& e : list->entries) FUZZ_CHECK(e.find(',') == std::string::npos);
    return 0;
}
