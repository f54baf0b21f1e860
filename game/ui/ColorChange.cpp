/*
 * Moves the colour towards a target in equal steps, lands on it exactly when the time is up, then
 * draws the next opaque random target.
 */
#include "game/ui/ColorChange.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"

namespace game {

void ColorChange::update() {
    float dt = eng::Time::delta();
    auto* img = Is_Image ? get_component<eng::Image>() : nullptr;
    auto* txt = Is_Text ? get_component<eng::Text>() : nullptr;
    // The tolerance keeps float drift in timeLeft from adding a frame to every colour.
    if (timeLeft <= dt + 1e-4f) {
        if (img) img->color = targetColor;
        if (txt) txt->color = targetColor;
        targetColor =
            eng::Color{eng::Random::value(), eng::Random::value(), eng::Random::value(), 1};
        timeLeft = TimeToTranslate;
        return;
    }
    // Dividing by the time left keeps the steps equal: with 2 s left and dt 0.5 it covers 1/4 of
    // the gap, then 1/3 of the remaining 3/4.
    float f = dt / timeLeft;
    if (img) img->color += (targetColor - img->color) * f;
    if (txt) txt->color += (targetColor - txt->color) * f;
    timeLeft -= dt;
}

}  // namespace game
