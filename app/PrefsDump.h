#pragma once
// Prints a preference store for players' support: one "key<TAB>type<TAB>value" line per key.
#include <ostream>
#include <string>

namespace cc::app {

// Returns the exit code: 0 when a store was read (or none exists yet), 1 when it is damaged.
int dumpPrefs(const std::string& dataDir, std::ostream& out);

}  // namespace cc::app
