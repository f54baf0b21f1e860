#pragma once
#include "app/options.h"

// --check-levels: checks the named level files (or the shipped ones) and prints each problem;
// 0 when there is none.
int run_level_check(const Options& opt);
