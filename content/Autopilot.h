#pragma once
// The demo bot of the race levels (--autopilot): it drives the player car with the player's
// own inputs along the track, takes the coins on its way, leaves the mode window and the end
// screen to their timers and, once the level has ended, prints
//   level <N>: <end message> stars=<s> coins=<collected>/<target> points=<p> stunts=<stunt points>
// and quits with code 0 (or plays on through a chain of levels, and then prints
//   ads shown=<network ads shown on the way>).
namespace cc::content {

// Call after the build settings are installed and before the first scene loads. With
// `autopilot` and a race level as the first scene, "loadedlevel" is stored as the level
// selection would; `devRun` makes the levels skip their video-ad steps. True when the bot is
// installed. With `lastLevel` above the first level, a completed level is left by its "next"
// button and the bot plays on until it has printed the line of `lastLevel` (or of a level it
// did not complete), then quits.
bool installAutopilot(bool autopilot, bool devRun, int firstScene, int lastLevel = 0);

}  // namespace cc::content
