#pragma once
// Which maker server the game talks to: the embedded local one (default), another one given
// with --server, or none (--offline, which the game sees as a device without internet).
#include "app/Options.h"

namespace cc::app {

// Starts the embedded server on a helper thread when it is the one the options choose, so that
// it comes up while the window opens; chooseServer() then waits for it. Call first thing.
void startServerEarly(const Options& options);

// Call after the Engine exists. False (with a message on stderr) when the choice cannot be
// honoured, e.g. a --server URL that is not http(s).
bool chooseServer(const Options& options);

}  // namespace cc::app
