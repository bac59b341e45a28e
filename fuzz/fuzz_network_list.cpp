/*
 * Runs both network list parsers on the same bytes: the wait may not be negative, and no startup
 * slot may still contain the kDontGetPrioList text.
 */
#include <cstdint>
#include <string_view>

#include "framework/core/ServerContract.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    auto per = cc::contract::parseNetworkList(in);
    FUZZ_CHECK(per.waitSeconds >= 0);
    auto boot = cc::contract::parseStartupNetworkList(in);
    for (const auto& slot : boot.slots) FUZZ_CHECK(slot.find(cc::contract::kDontGetPrioList) == std::string::npos);
    return 0;
}
