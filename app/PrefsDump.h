#pragma once
// Prints a preference store for players' support: one "key<TAB>type<TAB>value" line per key.
#include <ostream>
#include <string>

namespace cc::app {

// Reads without writing (a missing folder stays missing). Where the values are not the main
// file's, `err` says so: no store yet, or the last good copy shown in place of a missing or
// damaged file. Returns the exit code: 0 when a store was read (or none exists yet), 1 when it
// is damaged.
int dumpPrefs(const std::string& dataDir, std::ostream& out, std::ostream& err);

}  // namespace cc::app
