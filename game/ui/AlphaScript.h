#pragma once
#include "engine/core/object.h"

namespace game {

// Fades its image or text to AlphaValue, at start (IsOnStart) or when asked.
class AlphaScript : public eng::Component {
public:
    static inline eng::Registered<AlphaScript> myScript;

    bool IsText = false;
    eng::Color _textColor{1, 1, 1, 1};
    float AlphaValue = 1;
    float TimeInSec = 0.5f;
    float Delay = 0;
    bool IsOnStart = false;
    bool IsNeedImageFalse = false;
    float IsFrom = 0;

    void awake() override { myScript = this; }
    void start() override;
    void AlphFade();
};

// Shared by both fade components: a linear fade from `from` to the target opacity.
void RunAlphaFade(eng::Component& self, bool is_text, float from, float to, float time, float delay,
                  bool need_image_false);
float CurrentAlpha(const eng::Component& self, bool is_text);

}  // namespace game
