#pragma once
// The list of each spot kind and variant is posted once per run. The first caller (the
// pre-download, or a spot in a scene that has none) posts it and stores what arrives in the
// global object; a caller that comes while it is on its way waits for that answer; later callers
// find the list there. A failed or empty answer settles it too: nothing is retried in that run.
// Should the asking routine be stopped before the answer (its object went with a scene), the
// exchange counts as not asked, so the next caller posts it.
#include <string>

#include "framework/promo/SpotVariant.h"
#include "platform/engine/Routine.h"
#include "platform/net/WWWForm.h"

namespace cc::promo {

enum class ListExchange { NotAsked, Asking, Settled };
ListExchange listExchange(SpotKind kind, SpotVariant variant);

// Ends once the list is settled. `logPrefix` starts its debug lines ("Appspot: ").
Routine obtainSpotList(SpotKind kind, SpotVariant variant, std::string url, WWWForm form, std::string logPrefix,
                       bool debug);

}  // namespace cc::promo
