/*
 * Builds a canvas page whose children each carry one UI effect, plus a driver that plays the page
 * in and out without end. Elements with a TweenHandler wait for the page's Call_TweenIn and
 * Call_TweenOut, while the other effects run from their own component callbacks. Everything is
 * created inside one construction batch, so fields set after add_component are in place before the
 * components wake. Between rounds the driver switches the page off and on, which runs on_enable
 * again across it.
 */
#include "game/ui/DemoPage.h"

#include "engine/ui/ui.h"

namespace game {

namespace {

namespace tw = eng::tween;

// Switches its object off shortly after each enable, so the arrows make a running light.
class HideAfter : public eng::Component {
public:
    float seconds = 0.15f;
    void on_enable() override {
        // Without this, a hide left over from an earlier enable could cut the new showing short.
        cancel_invoke("Hide");
        invoke("Hide", seconds, [this] { game_object().set_active(false); });
    }
};

// Shows the page for a while, hides it, and shows it again.
class DemoDriver : public eng::Component {
public:
    // Tested before each use, so the cycle keeps its rhythm even without a page.
    eng::Ref<PageAnimHandler> page;
    float shown_seconds = 4;
    float hidden_seconds = 1.5f;
    void start() override { Show(); }

private:
    // Show and Hide schedule each other, so one round takes 4 + 1.5 = 5.5 s with the defaults.
    // hidden_seconds has to outlast the hide animations, which take at most 0.5 s on this page, or
    // the reset would cut them off.
    void Show() {
        if (page) page->Call_TweenIn();
        invoke("Hide", shown_seconds, [this] { Hide(); });
    }
    void Hide() {
        if (page) page->Call_TweenOut();
        invoke("Show", hidden_seconds, [this] {
            // Re-enabling puts every element back in its hidden starting pose.
            if (page) {
                // Call_TweenOut leaves the page active, so it must go off before it can be enabled
                // afresh.
                page->game_object().set_active(false);
                page->game_object().set_active(true);
            }
            Show();
        });
    }
};

// Shortens the creation of page elements; it keeps only a reference to the scene and must not
// outlive it.
struct Builder {
    eng::Scene& scene;
    // Makes a coloured box under the parent. The position is relative to that parent, so the
    // arrows below are placed within their strip and not on the page.
    eng::GameObject* add(eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                         eng::Vec2 size, eng::Color color) {
        eng::GameObject* o = scene.create(name, &parent->transform());
        auto* rt = o->add_component<eng::RectTransform>();
        rt->set_anchored_position(pos);
        rt->size_delta = size;
        auto* img = o->add_component<eng::Image>();
        img->color = color;
        return o;
    }
    // The text is a child that fills the box, so it follows the box when an effect moves, scales
    // or turns it. Fading the box's own image leaves the label's colour alone.
    eng::GameObject* label(eng::GameObject* parent, const std::string& text) {
        eng::GameObject* o = scene.create("Label", &parent->transform());
        auto* rt = o->add_component<eng::RectTransform>();
        rt->fill_parent();
        auto* t = o->add_component<eng::Text>();
        t->text = text;
        t->font_size = 22;
        t->color = {0.1f, 0.1f, 0.1f, 1};
        return o;
    }
    // Makes a labelled box with a half-second animation and returns its handler, so that the
    // caller can set what its effect needs on top of these shared values.
    TweenHandler* handler(eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                          e_EffectType type) {
        eng::GameObject* o = add(parent, name, pos, {220, 90}, {0.95f, 0.75f, 0.2f, 1});
        label(o, name);
        auto* t = o->add_component<TweenHandler>();
        t->m_EffectType = type;
        t->mf_Time = 0.5f;
        t->effectType = tw::Ease::OutBack;
        return t;
    }
};

}  // namespace

// Lays the elements out on a grid with columns 300 apart, from -600 to 600, and rows 150 apart,
// from 300 down to -150. A box of 220 by 90 thus leaves gaps of 80 and 60. Every component a test
// or driver may want is returned in the struct.
DemoPage BuildDemoPage(eng::Scene& scene) {
    DemoPage d;
    eng::ConstructionBatch batch;  // fields first, then awake: the page collects its elements
    Builder b{scene};

    eng::GameObject* canvas = scene.create("Canvas_Demo");
    auto* c = canvas->add_component<eng::Canvas>();
    c->scale_with_screen = true;
    canvas->add_component<eng::RectTransform>();
    d.canvas = canvas;

    eng::GameObject* page = scene.create("Page", &canvas->transform());
    page->add_component<eng::RectTransform>()->fill_parent();
    d.page = page->add_component<PageAnimHandler>();

    eng::GameObject* bg =
        b.add(page, "Background", {0, 0}, {1700, 950}, {0.1f, 0.12f, 0.18f, 0.9f});
    d.background = bg->add_component<TweenHandler>();
    d.background->m_EffectType = e_EffectType::Scale;
    // Keeps the image disabled until the page plays in, and makes it vanish at once when the page
    // plays out.
    d.background->mb_isBG = true;
    d.background->effectType = tw::Ease::Spring;

    // Row 1: the element animations of a page.
    d.slide = b.handler(page, "Slide", {-600, 300}, e_EffectType::Slide);
    // A slide needs a side: with the default None the handler neither hides nor moves the element.
    d.slide->m_SlideFrom = e_SlideFrom::Left;
    d.scale = b.handler(page, "Scale", {-300, 300}, e_EffectType::Scale);
    // The fade runs alongside the scaling and ends at mf_AlphaVal.
    d.scale->mb_WithAlphaFade = true;
    d.scale->mf_AlphaVal = 1;
    d.fade = b.handler(page, "AlphaFade", {0, 300}, e_EffectType::AlphaFade);
    // OutBack overshoots its end value; a linear curve keeps this alpha between 0 and 1.
    d.fade->effectType = tw::Ease::Linear;
    d.fill = b.handler(page, "ImageFill", {300, 300}, e_EffectType::ImageFill);
    d.fill->mf_FillVal = 1;
    // The fill amount only shows on an image of the Filled type.
    d.fill->get_component<eng::Image>()->type = eng::Image::Type::Filled;
    d.scale_x = b.handler(page, "Scale_X", {600, 300}, e_EffectType::Scale_X);
    d.scale_y = b.handler(page, "Scale_Y", {-600, 150}, e_EffectType::Scale_Y);

    // Row 2: self-running effects.
    eng::GameObject* a = b.add(page, "AlphaScript", {-300, 150}, {220, 90}, {0.4f, 0.8f, 1, 0});
    b.label(a, "AlphaScript");
    d.alpha = a->add_component<AlphaScript>();
    d.alpha->IsOnStart = true;
    d.alpha->AlphaValue = 1;
    d.alpha->TimeInSec = 1;
    eng::GameObject* af = b.add(page, "AlphaScriptIsFrom", {0, 150}, {220, 90}, {0.4f, 1, 0.6f, 1});
    b.label(af, "AlphaScriptIsFrom");
    d.alpha_from = af->add_component<AlphaScriptIsFrom>();
    d.alpha_from->IsOnStart = true;
    d.alpha_from->IsFrom = 0;
    d.alpha_from->AlphaValue = 1;
    eng::GameObject* mv = b.add(page, "MoveTweenAnim", {300, 150}, {220, 90}, {1, 0.5f, 0.5f, 1});
    b.label(mv, "MoveTweenAnim");
    d.move = mv->add_component<MoveTweenAnim>();
    d.move->_moveMode = eMOVE_MODE::Down;
    eng::GameObject* pop = b.add(page, "ScaleTweenAnim", {600, 150}, {220, 90}, {0.8f, 0.5f, 1, 1});
    b.label(pop, "ScaleTweenAnim");
    d.pop = pop->add_component<ScaleTweenAnim>();
    eng::GameObject* pulse =
        b.add(page, "LoopScaleTweenAnim", {-600, 0}, {220, 90}, {1, 1, 0.5f, 1});
    b.label(pulse, "LoopScaleTweenAnim");
    d.pulse = pulse->add_component<LoopScaleTweenAnim>();

    eng::GameObject* arrows = b.add(page, "ArrowAnimation", {-300, 0}, {300, 60}, {0, 0, 0, 0});
    // The strip is just an invisible container for the arrows, so it must not catch pointer
    // events.
    arrows->get_component<eng::Image>()->raycast_target = false;
    d.arrows = arrows->add_component<ArrowAnimation>();
    // The arrows sit at x = -120, -60, 0, 60 and 120; being 40 wide, they leave gaps of 20 and
    // stay inside the 300-wide strip.
    for (int i = 0; i < 5; ++i) {
        eng::GameObject* arrow =
            b.add(arrows, "Arrow" + std::to_string(i), {-120.0f + 60.0f * float(i), 0}, {40, 40},
                  {1, 0.9f, 0.2f, 1});
        arrow->add_component<HideAfter>();
        // Arrows start switched off; each later enable lights one for HideAfter's 0.15 s.
        arrow->set_active(false);
        d.arrows->Arrows.emplace_back(arrow);
    }

    // Row 3: buttons and colour and motion effects.
    eng::GameObject* hl = b.add(page, "Btn_HighLight", {0, 0}, {220, 90}, {0.3f, 0.9f, 0.3f, 1});
    b.label(hl, "Highlight");
    hl->add_component<eng::Button>();
    d.highlight = hl->add_component<ButtonHighLightScript>();

    // The click effect bounces the button's parent, so the button gets a holder of its own.
    // Directly under the page, a press would bounce the whole page. The holder carries the grid
    // position and the button sits at its origin.
    eng::GameObject* holder = scene.create("ClickEffectHolder", &page->transform());
    holder->add_component<eng::RectTransform>()->set_anchored_position({300, 0});
    eng::GameObject* ce =
        b.add(holder, "Btn_ClickEffect", {0, 0}, {220, 90}, {0.9f, 0.9f, 0.9f, 1});
    b.label(ce, "Click effect");
    ce->add_component<eng::Button>();
    d.click_effect = ce->add_component<ButtonClickEffect>();

    eng::GameObject* ca =
        b.add(page, "Btn_ClickAnimation", {600, 0}, {220, 90}, {0.9f, 0.9f, 0.9f, 1});
    b.label(ca, "Click animation");
    ca->add_component<eng::Button>();
    d.click_animation = ca->add_component<UIButtonClickAnimation>();

    eng::GameObject* col = b.add(page, "ColorChange", {-600, -150}, {220, 90}, {1, 1, 1, 1});
    b.label(col, "ColorChange");
    d.colors = col->add_component<ColorChange>();
    d.colors->Is_Image = true;
    d.colors->TimeToTranslate = 2;

    eng::GameObject* spin = b.add(page, "RotateObject", {-300, -150}, {90, 90}, {0.6f, 0.6f, 1, 1});
    b.label(spin, "Rotate");
    d.spin = spin->add_component<RotateObject>();
    d.spin->RoteationSpeed = 90;
    eng::GameObject* wheel = b.add(page, "Rotateobject", {0, -150}, {90, 90}, {1, 0.6f, 0.6f, 1});
    b.label(wheel, "Rotate z");
    d.wheel = wheel->add_component<Rotateobject>();
    d.wheel->speed = 90;
    // The component reads this once, in on_enable, so it has to be set before the batch lets that
    // run.
    d.wheel->direction = Direction::anticlockwise;

    eng::GameObject* shake =
        b.add(page, "ShakeCamera", {300, -150}, {90, 90}, {0.7f, 0.7f, 0.7f, 1});
    b.label(shake, "Shake");
    d.shake = shake->add_component<ShakeCamera>();
    d.shake->positionShakeRange = {8, 8, 0};  // canvas units, so it shows
    return d;
}

// The driver lives on an object outside the page, because it switches the page off and on and
// would otherwise switch itself off too.
void BuildDemoScene(eng::Scene& scene) {
    DemoPage d = BuildDemoPage(scene);
    eng::GameObject* driver = scene.create("DemoDriver");
    driver->add_component<DemoDriver>()->page = d.page;
}

}  // namespace game
