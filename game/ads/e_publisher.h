#pragma once

namespace game {

// Publishing brand of the build; selects its promotion host and its pages.
enum class e_publisher {
    Marbleworth = 0,
    Quillora = 1,
    Pexwell = 2,
    Tornvale = 3,
};

}  // namespace game
