#pragma once
#include "engine/core/object.h"

namespace eng {
class Image;
}

namespace game {

// The more-games tile: each time it is enabled it shows the next promoted game of the
// configuration in turn (across enablings and runs), or hides while that game's picture is
// missing.
class OtherGameController : public eng::Component {
public:
    eng::Ref<eng::Image> OtherGameImage;
    int OtherGameIndex = 0;

    void on_enable() override;
    void MGBtnClick();
    void Close();
};

}  // namespace game
