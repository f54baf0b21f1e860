#pragma once
#include "engine/core/object.h"

namespace game {

// The game manager's level-fail screen: the title and bottom panel spring in and the mask
// opens, one second after the screen starts. The reason line is set by whoever failed the level.
class Tween_LF : public eng::Component {
public:
    static inline eng::Registered<Tween_LF> myScript;
    eng::Ref<eng::GameObject> Ttl, DownPanel, Mask_LF;
    float MaskHeight = 400;  // the opened mask, in this screen's units

    void awake() override { myScript = this; }
    void on_enable() override;
    void LF_In();
};

}  // namespace game
