/*
 * Puts an element into a hidden pose on enable, tweens it to its shown state in Call_Anim and
 * hides it again in Reverse_Anim. m_EffectType picks the matching branch in all three steps, while
 * mb_WithAlphaFade and mb_isBG add an image fade and an image on/off switch to whichever effect is
 * chosen. Scale effects tween the object directly; positions, fills and alphas pass through the
 * small setters at the end. Enabling must come first, since it finds m_rect and records the
 * position that a slide returns to.
 */
#include "game/ui/TweenHandler.h"

#include "engine/core/camera.h"
#include "engine/ui/graphic.h"

namespace game {

namespace tw = eng::tween;

// The rect is looked up first because the slide branch of Set_InitialPos gives up without it.
void TweenHandler::on_enable() {
    m_rect = get_component<eng::RectTransform>();
    Set_InitialPos();
}

void TweenHandler::Set_InitialPos() {
    auto* img = get_component<eng::Image>();
    auto* txt = get_component<eng::Text>();
    auto& tr = transform();
    switch (m_EffectType) {
        case e_EffectType::Slide: {
            // A slide still under way would write its own positions over the hidden one set below.
            tw::stop(game_object());
            if (!m_rect) break;
            // The shown position is recorded on the first enable only. After a hide the element
            // sits off to the side, and recording that would lose the place it should return to.
            if (!IsValueAssigned) {
                mv_PosVec = m_rect->anchored_position();
                IsValueAssigned = true;
            }
            float W = float(eng::Screen::width()), H = float(eng::Screen::height());
            eng::Vec2 a = m_rect->anchor_max;
            eng::Vec2 p = m_rect->anchored_position();
            switch (m_SlideFrom) {
                case e_SlideFrom::Left:
                    // Anchored positions count from the anchor, so this goes back to the screen
                    // edge and WidthAdjValue beyond it. With an anchor of 0.5, a width of 1920 and
                    // the default 200, x becomes -(960 + 200) = -1160; the Right case gives 1160.
                    p.x = -(a.x * W + WidthAdjValue);
                    break;
                case e_SlideFrom::Right:
                    p.x = (1 - a.x) * W + WidthAdjValue;
                    break;
                case e_SlideFrom::Up:
                    p.y = (1 - a.y) * H + HeightAdjValue;
                    break;
                case e_SlideFrom::Down:
                    p.y = -(a.y * H + HeightAdjValue);
                    break;
                // Without a side the element stays where it is, and both animations skip it as
                // well.
                case e_SlideFrom::None:
                    break;
            }
            m_rect->set_anchored_position(p);
            break;
        }
        case e_EffectType::Scale:
            tr.set_local_scale({0, 0, 0});
            break;
        case e_EffectType::AlphaFade:
            if (mb_IsText && txt) {
                mc_Originalcolor = txt->color;
                txt->set_alpha(0);
            } else if (!mb_IsText && img) {
                mc_Originalcolor = img->color;
                img->set_alpha(0);
            }
            break;
        case e_EffectType::ImageFill:
            if (img) img->set_fill_amount(0);
            break;
        case e_EffectType::Scale_X:
            // Only the animated axis is flattened; the other is already at full size when the
            // tween starts.
            tr.set_local_scale({0, 1, 1});
            break;
        case e_EffectType::Scale_Y:
            tr.set_local_scale({1, 0, 1});
            break;
    }
    // Comes on top of any effect and concerns only the image, even when mb_IsText is set.
    if (mb_WithAlphaFade && img) {
        mc_Originalcolor = img->color;
        img->set_alpha(0);
    }
    // Disables the image and not the object, which stays active for Call_Anim to show it again.
    if (mb_isBG && img) img->set_enabled(false);
}

float TweenHandler::current_alpha() const {
    if (mb_IsText) {
        auto* txt = get_component<eng::Text>();
        return txt ? txt->color.a : 0.0f;
    }
    auto* img = get_component<eng::Image>();
    return img ? img->color.a : 0.0f;
}

// Tweens the alpha of the text or the image from its present value, read now and not after the
// delay, so a fade that follows an unfinished one starts without a jump. Does nothing if the
// component is missing. The text flag is a parameter because the extra fade of mb_WithAlphaFade
// targets the image whatever mb_IsText says. loopType is not passed on.
void TweenHandler::fade(float to, float time, float delay, bool reverse, bool text) {
    eng::Ref<TweenHandler> self(this);
    float from = 0;
    if (text) {
        auto* txt = get_component<eng::Text>();
        if (!txt) return;
        from = txt->color.a;
    } else {
        auto* img = get_component<eng::Image>();
        if (!img) return;
        from = img->color.a;
    }
    // The callbacks hold a ref and test it, since the tween may still call them after the handler
    // is gone.
    auto on_value = [self, text](float v) {
        if (!self) return;
        text ? self->TextFade(v) : self->SpriteFade(v);
    };
    // Completion sets the end value exactly. The handlers use mf_AlphaVal or 0 and not `to`, so
    // callers must pass mf_AlphaVal when showing and 0 when reversing.
    auto on_complete = [self, text, reverse] {
        if (!self) return;
        if (text)
            reverse ? self->OnTextFadeReverseComplete() : self->OnTextFadeComplete();
        else
            reverse ? self->OnSpriteFadeReverseComplete() : self->OnSpriteFadeComplete();
    };
    tw::value_to(game_object(), from, to, on_value,
                 {.time = time, .delay = delay, .ease = effectType, .on_complete = on_complete});
}

// Starts the tweens towards the shown state and returns at once. It relies on the hidden pose
// being set already and does not set it itself.
void TweenHandler::Call_Anim() {
    eng::Ref<TweenHandler> self(this);
    auto& obj = game_object();
    switch (m_EffectType) {
        case e_EffectType::Slide:
            if (m_SlideFrom == e_SlideFrom::None || !m_rect) break;
            // Starts from wherever the element is now and ends at the recorded position.
            tw::value_to(obj, m_rect->anchored_position(), mv_PosVec,
                         [self](eng::Vec2 p) {
                             if (self) self->MoveToObj(p);
                         },
                         {.time = mf_Time,
                          .delay = mf_Delay,
                          .ease = effectType,
                          .loop = loopType,
                          .local = true});
            break;
        case e_EffectType::Scale:
            tw::scale_to(obj, {1, 1, 1},
                         {.time = mf_Time,
                          .delay = mf_Delay,
                          .ease = effectType,
                          .loop = loopType,
                          .local = true,
                          .axes = tw::XY});
            break;
        // With the default mf_Time of 0.5 the fade takes 0.4 s.
        case e_EffectType::AlphaFade:
            // The fade-in ends a tenth of a second before the element's other animations.
            fade(mf_AlphaVal, mf_Time - 0.1f, mf_Delay, false, mb_IsText);
            break;
        case e_EffectType::ImageFill:
            // Starts at 0, the fill left by the hidden pose, and not at the current amount.
            tw::value_to(
                obj, 0.0f, mf_FillVal,
                [self](float v) {
                    if (self) self->ChangeVal(v);
                },
                {.time = mf_Time, .delay = mf_Delay, .ease = effectType, .loop = loopType});
            break;
        case e_EffectType::Scale_X:
        case e_EffectType::Scale_Y:
            tw::scale_to(obj, {1, 1, 1},
                         {.time = mf_Time,
                          .delay = mf_Delay,
                          .ease = effectType,
                          .loop = loopType,
                          .local = true,
                          .axes = m_EffectType == e_EffectType::Scale_X ? tw::X : tw::Y});
            break;
    }
    // Shares mf_Delay with the main effect, so both begin together.
    if (mb_WithAlphaFade) fade(mf_AlphaVal, mf_Time - 0.1f, mf_Delay, false, false);
    // Not held back by mf_Delay; with a scale effect the zero scale keeps the image out of sight
    // until the tween starts.
    if (mb_isBG)
        if (auto* img = get_component<eng::Image>()) img->set_enabled(true);
}

// Starts the hiding tweens but leaves the object active, so switching it off is up to the caller.
// The delays differ by effect: AlphaFade waits for mf_RevDelay, Scale_X and Scale_Y wait for
// mf_Delay, and the others start at once.
void TweenHandler::Reverse_Anim() {
    eng::Ref<TweenHandler> self(this);
    auto& obj = game_object();
    // The background goes at once, before any hiding tween has run.
    if (mb_isBG)
        if (auto* img = get_component<eng::Image>()) img->set_enabled(false);
    switch (m_EffectType) {
        case e_EffectType::Slide: {
            if (m_SlideFrom == e_SlideFrom::None || !m_rect) break;
            // Only the coordinate of the chosen side changes: an element at (-600, 300) that
            // leaves to the left ends at (-1500, 300). These distances are fixed, unlike the
            // screen-based ones of the starting pose.
            eng::Vec2 from = m_rect->anchored_position(), to = from;
            switch (m_SlideFrom) {
                case e_SlideFrom::Left:
                    to.x = -1500;
                    break;
                case e_SlideFrom::Right:
                    to.x = 1500;
                    break;
                case e_SlideFrom::Up:
                    to.y = 1500;
                    break;
                case e_SlideFrom::Down:
                    to.y = -1500;
                    break;
                case e_SlideFrom::None:
                    break;
            }
            tw::value_to(obj, from, to,
                         [self](eng::Vec2 p) {
                             if (self) self->MoveToObj(p);
                         },
                         {.time = mf_Time, .ease = effectType, .loop = loopType, .local = true});
            break;
        }
        case e_EffectType::Scale:
            // Always a quick linear shrink, whatever the element's own timing and easing.
            tw::scale_to(obj, {0, 0, 0},
                         {.time = 0.1f,
                          .ease = tw::Ease::Linear,
                          .loop = loopType,
                          .local = true,
                          .axes = tw::XY});
            break;
        case e_EffectType::AlphaFade:
            fade(0, mf_Time, mf_RevDelay, true, mb_IsText);
            break;
        case e_EffectType::ImageFill:
            // Runs down from mf_FillVal, whatever the image shows at that moment.
            tw::value_to(obj, mf_FillVal, 0.0f,
                         [self](float v) {
                             if (self) self->ChangeVal(v);
                         },
                         {.time = mf_Time, .ease = effectType, .loop = loopType});
            break;
        case e_EffectType::Scale_X:
        case e_EffectType::Scale_Y:
            // The axis mask limits the zero target to one axis, so Scale_X goes from (1, 1) to (0,
            // 1).
            tw::scale_to(obj, {0, 0, 0},
                         {.time = mf_Time,
                          .delay = mf_Delay,
                          .ease = effectType,
                          .loop = loopType,
                          .local = true,
                          .axes = m_EffectType == e_EffectType::Scale_X ? tw::X : tw::Y});
            break;
    }
    // Takes the full mf_Time without a delay, so next to Scale's 0.1 s shrink it is still running
    // when the element has already gone.
    if (mb_WithAlphaFade) fade(0, mf_Time, 0, true, false);
}

void TweenHandler::MoveToObj(eng::Vec2 pos) {
    if (m_rect) m_rect->set_anchored_position(pos);
}
// Like the fades below, looks the component up on each call and does nothing if there is none.
void TweenHandler::ChangeVal(float newVal) {
    if (auto* img = get_component<eng::Image>()) img->set_fill_amount(newVal);
}
void TweenHandler::TextFade(float value) {
    if (auto* txt = get_component<eng::Text>()) txt->set_alpha(value);
}
void TweenHandler::SpriteFade(float value) {
    if (auto* img = get_component<eng::Image>()) img->set_alpha(value);
}
void TweenHandler::OnTextFadeComplete() {
    TextFade(mf_AlphaVal);
}
void TweenHandler::OnSpriteFadeComplete() {
    SpriteFade(mf_AlphaVal);
}
void TweenHandler::OnTextFadeReverseComplete() {
    TextFade(0);
}
void TweenHandler::OnSpriteFadeReverseComplete() {
    SpriteFade(0);
}

}  // namespace game
