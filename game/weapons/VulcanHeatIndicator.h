#pragma once
#include "engine/core/object.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

// The HUD's heat gauge of the mounted gun: shown while the player mans one, it fills as the
// firing time runs out (from the palette's cool to its hot colour) and reads "OVERHEAT" while the
// gun cools down.
class VulcanHeatIndicator : public eng::Component {
public:
    eng::Ref<eng::GameObject> Panel;
    eng::Ref<eng::Image> Fill;
    eng::Ref<eng::Text> Label;

    void update() override;
};

}  // namespace game
