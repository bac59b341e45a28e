#pragma once

namespace cc::content {

// A small scene that exercises the engine loop: a few spinning objects and a clock.
void buildDemoScene();

}  // namespace cc::content
