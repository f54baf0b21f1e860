#pragma once
#include <string>
#include <vector>

#include "engine/core/draw_hook.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "game/ui/ColourVision.h"

namespace game {

// How the HUD presents itself for the input in use. With mouse and keys the touch sticks and
// pads are not drawn (they still take the mouse's motion) and each on-screen button carries its
// key; with a gamepad, its button; with touch the sticks and pads show and the badges do not. It
// also writes the help and pause pages' list of controls for that input, and in levels fought
// against enemy waves it shows the wave and the soldiers left where target levels count targets.
// It also sizes the HUD by the HUD and text size setting: every control, label and the map
// grows about its anchor by the same factor, and so does its distance from the anchor, so what
// sits in one corner keeps its gaps. All of it happens when a frame is drawn.
class HudPresentation : public eng::DrawHook {
public:
    enum class Device { Touch, Keyboard, Gamepad };

    static inline eng::Registered<HudPresentation> myScript;

    // Images and captions drawn only with touch controls.
    void AddTouchWidget(eng::GameObject* widget);
    // A badge on `button` naming its key and its gamepad button.
    void AddKeyHint(eng::Scene& s, eng::GameObject* button, const std::string& key,
                    const std::string& pad);
    // A badge naming the first key and gamepad button bound to `action`, kept up to date.
    void AddActionHint(eng::Scene& s, eng::GameObject* button, const std::string& action);

    eng::Ref<eng::Text> HelpText, ControlsText, TargetsText, TargetsCaption;

    // The input the HUD shows: touch when the game runs with its phone controls, else a gamepad
    // once one is connected, else mouse and keys.
    static Device DeviceInUse();
    static std::string HelpFor(Device d);
    static std::string ControlsFor(Device d);
    // The first keyboard-or-mouse binding of `action`, as the player reads it: "W", "left mouse
    // button"; what the lessons and help name, so a rebound key is the one they name.
    static std::string FirstKey(const char* action);
    // "the left button" for the main mouse button, else the key's name: "fires" follows it.
    static std::string FireKeyPhrase();

    Device shown() const { return shown_; }
    int hud_scale_shown() const { return scale_shown_; }  // percent, as set
    static constexpr int kSquadHudScaleLimit = 120;
    void awake() override { myScript = this; }
    void before_draw(float scene_time) override;

private:
    struct Widget {
        eng::Ref<eng::Image> image;
        float alpha;
    };
    struct Hint {
        eng::Ref<eng::GameObject> badge;
        eng::Ref<eng::Text> label;
        std::string key, pad;
        std::string action;  // when set, key and pad follow its binding
    };
    std::vector<Widget> widgets_;
    struct TextWidget {
        eng::Ref<eng::Text> text;
        float alpha;
    };
    std::vector<TextWidget> captions_;
    std::vector<Hint> hints_;
    Device shown_ = Device::Touch;
    bool applied_ = false;

    // The in-play elements the size setting scales, with their laid-out place and scale.
    struct Scaled {
        eng::Ref<eng::RectTransform> rect;
        eng::Vec2 pos;
        eng::Vec3 scale;
    };
    void CollectScaled();
    void ApplyHudScale(int percent);
    std::vector<Scaled> scaled_;
    bool scaled_collected_ = false;
    int scale_shown_ = 100;
    int scale_limit_ = Accessibility::kMaxHudScale;
};

}  // namespace game
