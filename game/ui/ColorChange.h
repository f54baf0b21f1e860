#pragma once
#include "engine/core/object.h"

namespace game {

// Drifts the colour of its image and/or text from one random colour to the next, reaching
// each in TimeToTranslate seconds.
class ColorChange : public eng::Component {
public:
    static inline eng::Registered<ColorChange> myScript;

    bool Is_Image = true;
    bool Is_Text = false;
    float TimeToTranslate = 2;
    float timeLeft = 0;
    eng::Color targetColor{1, 1, 1, 1};

    void awake() override { myScript = this; }
    void update() override;
};

}  // namespace game
