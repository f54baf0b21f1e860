#pragma once
#include "engine/core/object.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

// The HUD's heat gauge of the mounted gun: shown while the player mans one, it fills as the
// firing time runs out and reads "OVERHEAT" while the gun cools down.
class VulcanHeatIndicator : public eng::Component {
public:
    eng::Ref<eng::GameObject> Panel;
    eng::Ref<eng::Image> Fill;
    eng::Ref<eng::Text> Label;
    eng::Color Cool{0.95f, 0.8f, 0.2f, 1};
    eng::Color Hot{0.95f, 0.15f, 0.1f, 1};

    void update() override;
};

}  // namespace game
