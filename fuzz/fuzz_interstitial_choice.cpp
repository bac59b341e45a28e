/*
 * Parses arbitrary bytes as an interstitial choice and checks that its name and two urls together
 * are no longer than the input.
 */
#include <cstdint>
#include <string_view>

#include "framework/core/ServerContract.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    auto c = cc::contract::parseInterstitialChoice(in);
    FUZZ_CHECK(c.name.size() + c.portraitUrl.size() + c.landscapeUrl.size() <= in.size());
    return 0;
}
