#pragma once
// The table of every scene of the app: build index, name and the builder that assembles it.
#include <vector>

#include "platform/engine/Scenes.h"

namespace cc::content {

std::vector<SceneEntry> buildSettings();
// Installs the table into the running engine.
void installBuildSettings();

}  // namespace cc::content
