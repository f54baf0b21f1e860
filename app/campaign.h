#pragma once
#include "app/options.h"

// --campaign: the bot plays from the store's first level not yet won (level 1 on a fresh store)
// to level 15 through the menus, printing one line (or JSON object) per level and a total;
// 0 only when every level is won.
int run_campaign(const Options& opt);
