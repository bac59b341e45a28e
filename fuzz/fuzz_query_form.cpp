#include <cstdint>
#include <string_view>

#include "framework/core/QueryForm.h"
#include "fuzz/FuzzCheck.h"
#include "platform/net/WWWForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    cc::WWWForm form = cc::queryToForm(in, cc::QueryFilter{.skipEmptyName = false});
    // What goes out on the wire comes back unchanged, repeats and order included.
    FUZZ_CHECK(cc::WWWForm::decode(form.encode()) == form.fields());
    (void)cc::WWWForm::decode(std::string(in));
    return 0;
}
