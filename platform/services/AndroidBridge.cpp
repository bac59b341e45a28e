#include "platform/services/AndroidBridge.h"

#include "platform/core/Slots.h"
#include "platform/engine/App.h"
#include "platform/engine/Device.h"

namespace cc {

namespace {
struct BridgeService {
    std::unique_ptr<AndroidBridgeProvider> provider;
    AndroidBridgeProvider& get() {
        if (!provider) provider = std::make_unique<AndroidBridgeStandIn>();
        return *provider;
    }
};
BridgeService& service() { return Slots::current().get<BridgeService>(); }
}  // namespace

bool AndroidBridgeStandIn::packageName(std::string& out) {
    // On failure `out` keeps whatever the caller put in it.
    if (failCalls) return false;
    out = App::identifier();
    return true;
}

bool AndroidBridgeStandIn::iso3Language(std::string& out) {
    if (failCalls) return false;
    out = Device::localeISO3();
    return true;
}

bool AndroidBridgeStandIn::startActivity(const AndroidIntent& intent) {
    if (failCalls) return false;
    started_.push_back(intent);
    return true;
}

bool AndroidBridge::packageName(std::string& out) { return service().get().packageName(out); }
bool AndroidBridge::iso3Language(std::string& out) { return service().get().iso3Language(out); }
bool AndroidBridge::startActivity(const AndroidIntent& intent) { return service().get().startActivity(intent); }
void AndroidBridge::install(std::unique_ptr<AndroidBridgeProvider> provider) { service().provider = std::move(provider); }
AndroidBridgeStandIn* AndroidBridge::standIn() { return dynamic_cast<AndroidBridgeStandIn*>(&service().get()); }

}  // namespace cc
