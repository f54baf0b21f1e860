#pragma once

namespace game {

// Pages the ad runner is told about; the values are part of the remote configuration format.
enum class PageType {
    Menu = 0,
    LvlSelection = 1,
    Upgrade = 2,
    InGame = 3,
    LCPage = 4,
    LFPage = 5,
    Pause = 6,
    Settings = 7,
    Loading = 9,
};

}  // namespace game
