#pragma once

namespace game {

// Player actions the ad runner is told about; the values are part of the remote configuration.
enum class Actiontype {
    Launch_Ad = 0,
    Menu_Play = 1,
    LvlSelection_Play = 2,
    Upgrade_Play = 3,
    Lvl_Win = 4,
    Lvl_Fail = 5,
    Pause_Home = 6,
    Pause_Click = 7,
    LC_Next = 8,
};

}  // namespace game
