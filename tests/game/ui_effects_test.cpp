/*
 * Runs the UI effect components on a test canvas and compares scale, position, colour and tween
 * counts at chosen moments. Most tests build an element whose component is configured before it
 * awakes, step the harness through a known time and then check the result; the last tests build
 * the whole demo page or scene instead. Times are simulated at 60 frames a second, so the number
 * of steps before a check is part of what it proves. Several effects start on enable, others need
 * a first step for their start.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/ui/DemoPage.h"
#include "support/canvas_test.h"
#include "support/harness.h"

using namespace eng;
using namespace game;

namespace {

// Adds element builders to the canvas fixture. The components under test are set up through a
// callback, since changing their fields after they awake would be too late for effects that begin
// on enable.
struct UiEffects : eng::test::CanvasTest {
    // An element with an image and the component T, configured before it awakes.
    template <class T, class Setup>
    T* element(Setup setup, Vec2 pos = {0, 0}) {
        // Holds back the awakening until this function returns, so setup runs first and the caller
        // receives a component that is already awake.
        ConstructionBatch batch;
        GameObject* o = h.create("Element", &canvas->transform());
        auto* rt = o->add_component<RectTransform>();
        // Set before T is added, so an effect that remembers its resting place finds the final
        // position.
        rt->set_anchored_position(pos);
        o->add_component<Image>();
        T* t = o->add_component<T>();
        setup(*t);
        return t;
    }
    template <class T>
    T* element() {
        return element<T>([](T&) {});
    }
    // Switches off and on with no frame between, so a check straight after it sees what the enable
    // itself did, before any tween has moved.
    static void toggle(Component* c) {
        c->game_object().set_active(false);
        c->game_object().set_active(true);
    }
};

}  // namespace

TEST_F(UiEffects, ScaleTweenAnimPopsOncePerSceneWhenAsked) {
    for (bool once : {true, false}) {
        SCOPED_TRACE(once);
        auto* s = element<ScaleTweenAnim>([&](ScaleTweenAnim& s) {
            s.IsAnimOncePerSceneActive = once;
            s.AnimTime = 0.5f;
        });
        Transform& tr = s->transform();
        // The pop starts from zero in x and y only; z stays at 1.
        EXPECT_EQ(tr.local_scale(), (Vec3{0, 0, 1}));
        h.run_for(0.5f);
        EXPECT_EQ(tr.local_scale(), (Vec3{1, 1, 1}));
        toggle(s);
        // With the once flag the second enable leaves the scale at one, starts no tween and keeps
        // the count at 1. Without it the scale drops to zero again, one tween runs and the count
        // reaches 2.
        EXPECT_EQ(tr.local_scale(), (once ? Vec3{1, 1, 1} : Vec3{0, 0, 1}));
        EXPECT_EQ(tween::count(s->game_object()), once ? 0 : 1);
        EXPECT_EQ(s->Animcount, once ? 1 : 2);
    }
}

TEST_F(UiEffects, HighlightOnlyAtRestScaleExactlyOne) {
    for (float rest : {1.0f, 1.0001f}) {
        SCOPED_TRACE(rest);
        auto* hl =
            element<ButtonHighLightScript>([](ButtonHighLightScript& b) { b.delayTime = 2; });
        // The scale is changed after the component awoke but before its delay is over, so the test
        // depends on the scale being looked at when the delay ends.
        hl->transform().set_local_scale({rest, rest, rest});
        // One frame short of the 2 s delay, 119 frames in, nothing may run yet. The six steps that
        // follow pass the delay and go a little way into the punch, so the scale has visibly left
        // its rest value.
        h.run_for(2.0f - 1.0f / 60);
        EXPECT_EQ(tween::count(hl->game_object()), 0);
        h.step(6);
        bool expect = rest == 1.0f;
        EXPECT_EQ(tween::count(hl->game_object()), expect ? 1 : 0);
        EXPECT_EQ(hl->transform().local_scale().x != rest, expect);  // punching
        h.run_for(2.0f);
        EXPECT_EQ(tween::count(hl->game_object()), expect ? 1 : 0);  // it repeats
    }
}

TEST_F(UiEffects, ColorChangeReachesEachColourInItsTime) {
    auto* cc = element<ColorChange>([](ColorChange& c) {
        c.Is_Image = true;
        c.TimeToTranslate = 2;
        c.targetColor = {0, 0, 0, 1};
    });
    auto* img = cc->get_component<Image>();
    h.step();
    EXPECT_EQ(img->color, (Color{0, 0, 0, 1}));  // timeLeft started at 0: the first target at once
    // Copied now, because the component replaces targetColor once this colour is reached.
    Color first = cc->targetColor;
    h.run_for(1.0f);
    // The image starts this stretch at black, so after 1 s of the 2 s each channel stands at half
    // the target's value.
    EXPECT_NEAR(img->color.r, first.r * 0.5f, 0.01f);
    EXPECT_NEAR(img->color.g, first.g * 0.5f, 0.01f);
    h.run_for(1.0f);
    EXPECT_EQ(img->color, first);  // exactly, and the next target is drawn on that frame
    EXPECT_NE(cc->targetColor, first);
    EXPECT_EQ(cc->targetColor.a, 1.0f);
    EXPECT_FLOAT_EQ(cc->timeLeft, 2.0f);
}

TEST_F(UiEffects, ArrowsRunWithFiveOrThreeOnly) {
    for (int n : {5, 3, 4}) {
        SCOPED_TRACE(n);
        std::vector<GameObject*> arrows;
        auto* a = element<ArrowAnimation>([&](ArrowAnimation& a) {
            for (int i = 0; i < n; ++i) {
                GameObject* o = h.create("Arrow", &a.transform());
                // Created switched off, so an arrow found active later was switched on by the
                // script.
                o->set_active(false);
                arrows.push_back(o);
                a.Arrows.emplace_back(o);
            }
        });
        std::vector<int> order;  // which arrow came on, frame by frame
        // Allows six frames for each of n + 1 arrivals and two to spare. Five arrows give 60 * 6 /
        // 10 + 2 = 38 frames, enough to see the first arrow come round again but not the second.
        for (int f = 0; f < 60 * (n + 1) / 10 + 2; ++f) {
            h.step();
            for (int i = 0; i < n; ++i)
                if (arrows[size_t(i)]->active_self()) {
                    order.push_back(i);
                    // Switched off as soon as it is seen, so that one arrival is recorded once and
                    // the arrow's next turn can be noticed.
                    arrows[size_t(i)]->set_active(false);
                }
        }
        // Four arrows is a count the script does not animate, so none may come on.
        if (n == 4) {
            EXPECT_TRUE(order.empty());
        } else {
            std::vector<int> want;
            for (int i = 0; i <= n; ++i) want.push_back(i % n);  // one round, then starts over
            EXPECT_EQ(order, want);
        }
        destroy(&a->game_object());
        h.step();
    }
}

TEST_F(UiEffects, AlphaScriptsFadeAndMaySwitchTheImageOff) {
    auto* a = element<AlphaScript>([](AlphaScript& a) {
        a.IsOnStart = true;
        a.AlphaValue = 0.25f;
        a.TimeInSec = 0.5f;
        a.Delay = 0.25f;
        a.IsNeedImageFalse = true;
    });
    auto* img = a->get_component<Image>();
    h.step();  // start: the fade begins
    // The delay of 0.25 s and then half of the 0.5 s fade. From 1 down to 0.25 is a drop of 0.75,
    // so the alpha should be near 1 - 0.375 = 0.625.
    h.run_for(0.25f + 0.25f);
    EXPECT_NEAR(img->color.a, 1 - 0.75f * 0.5f, 0.02f);
    h.run_for(0.25f);
    EXPECT_EQ(img->color.a, 0.25f);
    // IsNeedImageFalse switches off the whole object when the fade ends, not just the image.
    EXPECT_FALSE(a->game_object().active_self());
    EXPECT_EQ(AlphaScript::myScript, a);

    auto* f = element<AlphaScriptIsFrom>([](AlphaScriptIsFrom& f) {
        f.IsOnStart = true;
        f.IsFrom = 0;
        f.AlphaValue = 1;
        f.TimeInSec = 0.5f;
    });
    auto* fimg = f->get_component<Image>();
    // The toggle at the end of the first round starts the fade that the second round checks.
    for (int round = 0; round < 2; ++round) {
        h.step();
        // One frame is a thirtieth of the 0.5 s fade, so the alpha is still close to zero.
        EXPECT_LT(fimg->color.a, 0.1f);  // from transparent, every enable
        h.run_for(0.5f);
        EXPECT_EQ(fimg->color.a, 1.0f);
        toggle(f);
    }
}

TEST_F(UiEffects, MoveTweenAnimFliesInFromItsSide) {
    auto* m = element<MoveTweenAnim>(
        [](MoveTweenAnim& m) {
            m._moveMode = eMOVE_MODE::Down;
            m.moveTime = 0.5f;
            m.tweenType = tween::Ease::OutQuad;
        },
        {100, 50});
    auto* rt = m->get_component<RectTransform>();
    // Down starts 1000 units below home by default: 50 - 1000 = -950, with x untouched.
    EXPECT_EQ(rt->anchored_position(), (Vec2{100, -950}));  // canvas units on a layout element
    h.run_for(0.5f);
    EXPECT_EQ(rt->anchored_position(), (Vec2{100, 50}));
    rt->set_anchored_position({7, 7});  // moved meanwhile: the next enable starts from home
    toggle(m);
    EXPECT_EQ(rt->anchored_position(), (Vec2{100, -950}));
    h.run_for(0.5f);
    EXPECT_EQ(rt->anchored_position(), (Vec2{100, 50}));

    // A plain object moves in world coordinates.
    GameObject* parent = h.create("Parent");
    parent->transform().set_position({0, 10, 0});
    MoveTweenAnim* w = nullptr;
    {
        // Built by hand, because element would add a RectTransform and the move would then use
        // canvas units.
        ConstructionBatch batch;
        GameObject* o = h.create("World", &parent->transform());
        o->transform().set_local_position({1, 1, 0});
        w = o->add_component<MoveTweenAnim>();
        w->_moveMode = eMOVE_MODE::Left;
        w->defaultValue = 5;
    }
    // The parent at height 10 puts the object at (1, 11, 0) in the world, and Left with a distance
    // of 5 starts it at x = 1 - 5 = -4. It must still end at its old local position.
    EXPECT_EQ(w->transform().position(), (Vec3{-4, 11, 0}));
    h.run_for(0.5f);
    EXPECT_EQ(w->transform().local_position(), (Vec3{1, 1, 0}));
}

TEST_F(UiEffects, LoopScalePulsesAfterItsDelay) {
    auto* p = element<LoopScaleTweenAnim>([](LoopScaleTweenAnim& p) { p._delay = 0.5f; });
    // An odd scale, to show that the next enable sets it back to one and does not pulse around 3.
    p->transform().set_local_scale({3, 3, 3});
    toggle(p);
    EXPECT_EQ(p->transform().local_scale(), (Vec3{1, 1, 1}));
    h.run_for(0.5f);
    EXPECT_EQ(tween::count(p->game_object()), 1);
    // After the delay the pulse takes 0.5 s up to 1.1 and 0.5 s back to 1, so these checks fall on
    // its peak and its return.
    h.run_for(0.5f);
    EXPECT_NEAR(p->transform().local_scale().x, 1.1f, 1e-3f);
    h.run_for(0.5f);
    EXPECT_NEAR(p->transform().local_scale().y, 1.0f, 1e-3f);
    EXPECT_EQ(tween::count(p->game_object()), 1);  // forever
}

TEST_F(UiEffects, PressBouncesThroughPointerEvents) {
    auto d = BuildDemoPage(h.scene());
    // One effect scales the button's parent and the other scales the button itself, so the two
    // checks read different transforms.
    GameObject* holder = &d.click_effect->transform().parent()->game_object();
    h.step();  // start: the effect takes the button's parent
    EXPECT_TRUE(ui::click(*d.click_effect->get_component<Button>()));
    EXPECT_TRUE(ui::click(*d.click_animation->get_component<Button>(), 1));
    h.step();  // pressed
    h.run_for(0.1f);
    EXPECT_NEAR(holder->transform().local_scale().x, 0.9f, 1e-5f);
    EXPECT_NEAR(d.click_animation->transform().local_scale().x, 0.9f, 1e-5f);
    h.run_for(0.1f);
    EXPECT_EQ(holder->transform().local_scale(), (Vec3{1, 1, 1}));
    // Both shrink to 0.9 in 0.1 s, but the way back differs: the parent is checked after 0.1 s,
    // the button after 0.25 s.
    h.run_for(0.15f);
    EXPECT_EQ(d.click_animation->transform().local_scale(), (Vec3{1, 1, 1}));
}

TEST_F(UiEffects, SpinsAndShake) {
    auto* spin = element<RotateObject>([](RotateObject& r) { r.RoteationSpeed = 90; });
    auto* wheel = element<Rotateobject>([](Rotateobject& r) {
        r.speed = 45;
        r.direction = Direction::anticlockwise;
    });
    EXPECT_EQ(wheel->directionmodifier, -1);
    h.run_for(1.0f);
    EXPECT_NEAR(spin->transform().local_euler_angles().y, 90.0f, 0.5f);
    // At 45 degrees a second, turned by the modifier of -1, one second gives -45, which reads as
    // 315.
    EXPECT_NEAR(wheel->transform().local_euler_angles().z, 315.0f, 0.5f);

    auto* shake = element<ShakeCamera>(
        [](ShakeCamera& s) {
            s.positionShakeRange = {2, 1, 0};
            s.positionShakeSpeed = 0.1f;
        },
        {50, 60});
    // The shake takes its centre on the first step, so the bounds below follow from it: 50 plus or
    // minus 2 in x, 60 plus or minus 1 in y, and no movement in z.
    h.step();
    EXPECT_EQ(shake->position, (Vec3{50, 60, 0}));
    Vec3 prev = shake->transform().local_position(), lo = prev, hi = prev;
    float max_step = 0;
    // Ten seconds of frames, long enough for the spread in x to show. The largest single step is
    // kept too, because a jumpy shake could stay inside the range and still be wrong.
    for (int i = 0; i < 600; ++i) {
        h.step();
        Vec3 p = shake->transform().local_position();
        max_step = std::max(max_step, glm::length(p - prev));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        prev = p;
    }
    EXPECT_GE(lo.x, 48.0f);
    EXPECT_LE(hi.x, 52.0f);
    EXPECT_GE(lo.y, 59.0f);
    EXPECT_LE(hi.y, 61.0f);
    EXPECT_EQ(lo.z, 0.0f);
    EXPECT_GT(hi.x - lo.x, 0.5f);  // it does move
    EXPECT_LT(max_step, 0.5f);     // smoothly
    // Zero speed freezes the object where it is; it does not return to the centre.
    shake->positionShakeSpeed = 0;
    Vec3 still = shake->transform().local_position();
    h.step(10);
    EXPECT_EQ(shake->transform().local_position(), still);
}

TEST_F(UiEffects, DemoPageShowsAndHides) {
    auto d = BuildDemoPage(h.scene());
    ASSERT_TRUE(d.page);
    EXPECT_EQ(d.page->Tween_Objs.size(), 7u);
    Vec2 home = d.slide->mv_PosVec;
    // The slide waits off to the left until the page is shown, and hiding sends it to x = -1500.
    EXPECT_LT(d.slide->m_rect->anchored_position().x, -900.0f);
    d.page->Call_TweenIn();
    h.run_for(1.0f);
    EXPECT_EQ(d.slide->m_rect->anchored_position(), home);
    EXPECT_EQ(d.fill->get_component<Image>()->fill_amount(), 1.0f);
    EXPECT_TRUE(d.background->get_component<Image>()->enabled());
    d.page->Call_TweenOut();
    h.run_for(1.0f);
    EXPECT_EQ(d.slide->m_rect->anchored_position().x, -1500.0f);
    EXPECT_EQ(d.scale->transform().local_scale().x, 0.0f);
    EXPECT_FALSE(d.background->get_component<Image>()->enabled());
}

TEST_F(UiEffects, DemoSceneCyclesItsPage) {
    h.engine().scenes().register_scene("UIDemo", 100, BuildDemoScene);
    ASSERT_TRUE(h.engine().scenes().load("UIDemo"));
    h.step();
    auto slides = find_objects_of_type<TweenHandler>();
    ASSERT_FALSE(slides.empty());
    TweenHandler* slide = nullptr;
    // Picks the slide handler by its effect type, as its position tells shown from hidden.
    for (auto* t : slides)
        if (t->m_EffectType == e_EffectType::Slide) slide = t;
    ASSERT_NE(slide, nullptr);
    // Samples the cycle 2, 5 and 8 s after the first step, when the page is at rest. A change to
    // the demo's timing would move these moments into a tween or the wrong phase.
    h.run_for(2);
    EXPECT_EQ(slide->m_rect->anchored_position(), slide->mv_PosVec);  // shown
    h.run_for(3);
    EXPECT_EQ(slide->m_rect->anchored_position().x, -1500.0f);  // hidden
    h.run_for(3);
    EXPECT_EQ(slide->m_rect->anchored_position(), slide->mv_PosVec);  // shown again
}
