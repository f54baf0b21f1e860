#pragma once
#include "app/options.h"

// The windowed game: returns the exit code, or -1 when no window could be opened (no display).
int run_windowed(const Options& opt);
