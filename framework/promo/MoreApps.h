#pragma once
// The more-apps exchange of the quit menu and the social-network dialog, and the form every
// promotion post starts with. The maker's server answers the address of its app catalogue;
// every "/?" in it becomes "?" and the result is opened, when it is a store or web link.
#include <string>
#include <string_view>

#include "platform/engine/Routine.h"
#include "platform/net/WWWForm.h"

namespace cc {

// The queries that tell the server who asks.
inline constexpr const char* kMoreAppsQueryQuitMenu = "appquitmenu";
inline constexpr const char* kMoreAppsQuerySocial = "socialnetworks";

// The global object's common query as form fields (pairs with an empty name skipped); an empty
// form when there is no global object.
WWWForm appQueryForm();

// The more-apps form: the common query, then "pl" = "y", "os" = "android", "appquitmenu" =
// "appquitmenu".
WWWForm moreAppsForm();

// The more-apps address for a caller: the path with its query ("appquitmenu",
// "socialnetworks") on the given server base ("https://host:port").
std::string moreAppsUrl(std::string_view serverBase, std::string_view query);

// Posts the form (time-outs 5 and 15 s, a body redirect followed) and opens the answer. A
// transfer error, or an answer that is no store or web link, opens nothing (logged). Run it
// as a routine of the component that asked.
Routine moreAppsRedirect(std::string url);

}  // namespace cc
