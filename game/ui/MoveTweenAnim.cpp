/*
 * Records the element's resting place, puts it back there on each enable, then tweens it in from a
 * displaced point along one axis.
 */
#include "game/ui/MoveTweenAnim.h"

#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"

namespace game {

void MoveTweenAnim::on_enable() {
    namespace tw = eng::tween;
    auto& tr = transform();
    // All zeros stands for a place not recorded yet.
    if (_InitialPosition == eng::Vec3{0, 0, 0}) _InitialPosition = tr.local_position();
    tw::stop(game_object());
    tr.set_local_position(_InitialPosition);
    // A layout element is displaced in its own (canvas) coordinates, anything else in the world.
    bool rect = get_component<eng::RectTransform>() != nullptr;
    // With Down, a local y of 150 and the default distance, the flight starts at 150 - 1000 = -850
    // and leaves x alone.
    eng::Vec3 from = rect ? tr.local_position() : tr.position();
    unsigned axis = tw::Y;
    switch (_moveMode) {
        case eMOVE_MODE::Up:
            from.y += defaultValue;
            break;
        case eMOVE_MODE::Down:
            from.y -= defaultValue;
            break;
        case eMOVE_MODE::Left:
            from.x -= defaultValue;
            axis = tw::X;
            break;
        case eMOVE_MODE::Right:
            from.x += defaultValue;
            axis = tw::X;
            break;
    }
    tw::move_from(
        game_object(), from,
        {.time = moveTime, .delay = moveDelay, .ease = tweenType, .local = rect, .axes = axis});
}

}  // namespace game
