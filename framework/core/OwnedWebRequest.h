#pragma once
// A request object owned by the waiting routine that made it: released when the routine ends
// however it ends, also when it is stopped with its owner (a scene change, a dialog hiding the
// object), so no finished or abandoned request object is left behind.
#include "framework/core/VMWeb.h"
#include "platform/core/Ref.h"

namespace cc {

struct OwnedWebRequest {
    Ref<VelmoraWeb::VMWeb> web;
    OwnedWebRequest() : web(VelmoraWeb::VMWeb::Instance()) {}
    OwnedWebRequest(const OwnedWebRequest&) = delete;
    OwnedWebRequest& operator=(const OwnedWebRequest&) = delete;
    ~OwnedWebRequest() {
        if (web) web->destroyInstance();
    }
};

}  // namespace cc
