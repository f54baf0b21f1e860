#pragma once
#include <string>

#include "engine/core/object.h"

namespace eng {
class Text;
class Image;
}  // namespace eng

namespace game {

// A short message over the screen. A new message replaces the one on screen and starts its
// fade-in, hold and fade-out from the beginning, also when it repeats the same text, so the
// latest answer is always the one read. Runs on real time, so it also shows while paused.
class ToastHandler : public eng::Component {
public:
    static inline eng::Registered<ToastHandler> Instance;

    eng::Ref<eng::Text> ToastTxt;
    eng::Ref<eng::Image> ToastBg;     // the box behind the text
    eng::Ref<eng::GameObject> Toast;  // what is shown and hidden (the box with its text)
    float FadeTime = 0.25f;
    float HoldTime = 1.6f;

    void awake() override;
    void update() override;

    void ShowToast(const std::string& msg);

    bool IsShowing() const { return showing_; }
    const std::string& Current() const { return current_; }
    float Alpha() const { return alpha_; }

private:
    void Begin(const std::string& msg);
    void SetAlpha(float a);
    std::string current_;
    bool showing_ = false;
    float elapsed_ = 0;
    float alpha_ = 0;
    float bg_alpha_ = 0.8f;
};

}  // namespace game
