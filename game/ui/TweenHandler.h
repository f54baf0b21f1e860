/*
 * One set of fields serves both directions: enabling prepares the hidden pose from them, Call_Anim
 * and Reverse_Anim start the tweens, and the public setters receive the tweened values.
 */
#pragma once
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "game/ui/e_EffectType.h"
#include "game/ui/e_SlideFrom.h"

namespace game {

// Animates one page element in (Call_Anim) and out (Reverse_Anim); every enable puts it back in
// its hidden starting pose first.
class TweenHandler : public eng::Component {
public:
    e_EffectType m_EffectType = e_EffectType::Slide;
    bool mb_WithAlphaFade = false;
    bool mb_isBG = false;
    bool mb_NeedRotation = false;
    e_SlideFrom m_SlideFrom = e_SlideFrom::None;
    eng::tween::Ease effectType = eng::tween::Ease::Linear;
    // Applies to the slide, scale and fill tweens, not to the fades.
    eng::tween::Loop loopType = eng::tween::Loop::None;
    float mf_AlphaVal = 1;
    float mf_Time = 0.5f;
    float mf_Delay = 0;
    // Delays only the hiding of an AlphaFade effect.
    float mf_RevDelay = 0;
    float mf_XVal = 0, mf_YVal = 0;
    float mf_FillVal = 1;
    bool mb_IsText = false;
    eng::Color mc_Originalcolor{1, 1, 1, 1};
    eng::Ref<eng::RectTransform> m_rect;
    // Anchored position of the shown element, used by slides; valid once IsValueAssigned is true.
    eng::Vec2 mv_PosVec{0, 0};
    bool IsValueAssigned = false;
    // How far past the screen edge a slide starts, vertically here and horizontally below.
    float HeightAdjValue = 200;
    float WidthAdjValue = 200;

    void on_enable() override;

    void Set_InitialPos();
    void Call_Anim();
    void Reverse_Anim();

    void MoveToObj(eng::Vec2 pos);
    void ChangeVal(float newVal);
    void TextFade(float value);
    void SpriteFade(float value);
    void OnTextFadeComplete();
    void OnSpriteFadeComplete();
    void OnTextFadeReverseComplete();
    void OnSpriteFadeReverseComplete();

private:
    float current_alpha() const;
    void fade(float to, float time, float delay, bool reverse, bool text);
};

}  // namespace game
