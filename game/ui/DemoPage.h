#pragma once
#include "engine/core/scene.h"
#include "game/ui/AlphaScript.h"
#include "game/ui/AlphaScriptIsFrom.h"
#include "game/ui/ArrowAnimation.h"
#include "game/ui/ButtonClickEffect.h"
#include "game/ui/ButtonHighLightScript.h"
#include "game/ui/ColorChange.h"
#include "game/ui/LoopScaleTweenAnim.h"
#include "game/ui/MoveTweenAnim.h"
#include "game/ui/PageAnimHandler.h"
#include "game/ui/RotateObject.h"
#include "game/ui/RotateobjectZ.h"
#include "game/ui/ScaleTweenAnim.h"
#include "game/ui/ShakeCamera.h"
#include "game/ui/TweenHandler.h"
#include "game/ui/UIButtonClickAnimation.h"

namespace game {

// A canvas page with one element for each UI effect, for the windowed front-end to show and for
// tests. Build it, then call page->Call_TweenIn() / Call_TweenOut().
struct DemoPage {
    eng::Ref<eng::GameObject> canvas;
    eng::Ref<PageAnimHandler> page;
    eng::Ref<TweenHandler> slide, scale, fade, fill, scale_x, scale_y, background;
    eng::Ref<AlphaScript> alpha;
    eng::Ref<AlphaScriptIsFrom> alpha_from;
    eng::Ref<MoveTweenAnim> move;
    eng::Ref<ScaleTweenAnim> pop;
    eng::Ref<LoopScaleTweenAnim> pulse;
    eng::Ref<ArrowAnimation> arrows;
    eng::Ref<ButtonHighLightScript> highlight;
    eng::Ref<ButtonClickEffect> click_effect;
    eng::Ref<UIButtonClickAnimation> click_animation;
    eng::Ref<ColorChange> colors;
    eng::Ref<RotateObject> spin;
    eng::Ref<Rotateobject> wheel;
    eng::Ref<ShakeCamera> shake;
};

DemoPage BuildDemoPage(eng::Scene& scene);

// A scene showing the demo page: it plays the page in, holds it, plays it out, and repeats.
void BuildDemoScene(eng::Scene& scene);

}  // namespace game
