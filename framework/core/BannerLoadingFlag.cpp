/*
 * Hands out a reference to one slot-held flag, initially false, for reading and writing.
 */
#include "framework/core/BannerLoadingFlag.h"

#include "platform/core/Slots.h"

namespace cc {

namespace {
struct LoadingFlag {
    bool value = false;
};
}  // namespace

bool& bannerLoadingFlag() { return Slots::current().get<LoadingFlag>().value; }

}  // namespace cc
