#pragma once
#include <functional>

#include "app/options.h"

// Runs the engine without a window: the scene of opt.scene (default "Start"), the level of
// opt.level, the bot when opt.autoplay. Prints the summary; returns 0 on a win, 1 otherwise,
// 2 for bad usage.
// With --replay, the recording's options and starting store replace the command line's; with
// --record, the run is written at its end. `hook` runs after each frame (a window presenting the
// replay); returning false ends the run.
using FrameHook = std::function<bool()>;
int run_headless(const Options& opt, const FrameHook& hook = {});
