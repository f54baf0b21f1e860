#pragma once
#include "engine/core/object.h"

namespace game {

// Like AlphaScript, but fades from IsFrom, each time it is enabled (IsOnStart).
class AlphaScriptIsFrom : public eng::Component {
public:
    static inline eng::Registered<AlphaScriptIsFrom> myScript;

    bool IsText = false;
    eng::Color _textColor{1, 1, 1, 1};
    float AlphaValue = 1;
    float TimeInSec = 0.5f;
    float Delay = 0;
    bool IsOnStart = false;
    bool IsNeedImageFalse = false;
    float IsFrom = 0;

    void awake() override { myScript = this; }
    void on_enable() override;
    void AlphFade();
};

}  // namespace game
