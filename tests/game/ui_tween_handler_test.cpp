/*
 * Builds UI elements on a test canvas, lets frames pass, and checks the position, scale, alpha or
 * fill that TweenHandler has given them. The handler is configured before it first wakes, because
 * enabling it captures the home values and puts the element into its hidden start. Call_Anim()
 * then plays the showing tween and Reverse_Anim() the hiding one, with run_for() or step() in
 * between so that scene time passes. The last test goes through PageAnimHandler, which passes both
 * requests on to the elements it collected.
 */
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/ui/PageAnimHandler.h"
#include "game/ui/TweenHandler.h"
#include "support/canvas_test.h"
#include "support/harness.h"

using namespace eng;
using game::e_EffectType;
using game::e_SlideFrom;
using game::TweenHandler;

namespace {

struct TweenHandlerTest : eng::test::CanvasTest {
    // An element whose handler is configured by `setup` before it is first enabled.
    template <class Setup>
    TweenHandler* element(Setup setup, Vec2 home = {30, 40}, bool text = false) {
        // The open batch holds back waking until this function returns, so the rect, the colours
        // and whatever `setup` writes are in place when the handler is first enabled. Without it
        // the handler would wake with its default settings.
        ConstructionBatch batch;
        GameObject* o = h.create("Element", &canvas->transform());
        auto* rt = o->add_component<RectTransform>();
        // With both anchors in the centre, a position is an offset from the middle of the parent,
        // which is how the expected numbers in the tests are to be read.
        rt->anchor_min = rt->anchor_max = {0.5f, 0.5f};
        rt->set_anchored_position(home);
        auto* img = o->add_component<Image>();
        img->color = {0.2f, 0.4f, 0.6f, 0.8f};
        if (text) o->add_component<Text>()->color = {1, 0, 0, 0.9f};
        auto* t = o->add_component<TweenHandler>();
        setup(*t);
        return t;
    }
    static Vec2 pos(TweenHandler* t) { return t->m_rect->anchored_position(); }
    static Image* img(TweenHandler* t) { return t->get_component<Image>(); }
};

}  // namespace

TEST_F(TweenHandlerTest, SlideStartsOffScreenReturnsHomeAndLeaves) {
    Screen::set_size(1080, 1920);
    auto* t = element([](TweenHandler& t) {
        t.m_EffectType = e_EffectType::Slide;
        t.m_SlideFrom = e_SlideFrom::Left;
        t.mf_Time = 0.5f;
        t.effectType = tween::Ease::OutBack;
    });
    // The start lies half the screen width plus 200 to the left: -(1080 / 2 + 200) = -740. The
    // home x of 30 does not enter into it, and y is kept.
    EXPECT_EQ(pos(t), (Vec2{-740, 40}));
    EXPECT_TRUE(t->IsValueAssigned);
    t->Call_Anim();
    h.run_for(0.5f);
    EXPECT_EQ(pos(t), (Vec2{30, 40}));
    t->Reverse_Anim();
    h.run_for(0.5f);
    // Leaving goes on to -1500 instead of back to the -740 it came from.
    EXPECT_EQ(pos(t), (Vec2{-1500, 40}));

    // A second enable hides it again but keeps the first home position.
    t->game_object().set_active(false);
    // Were the home captured again on the next enable, mv_PosVec would come out as {99, 40} and
    // the element would return to the wrong place.
    t->m_rect->set_anchored_position({99, 40});
    t->game_object().set_active(true);
    EXPECT_EQ(pos(t), (Vec2{-740, 40}));
    EXPECT_EQ(t->mv_PosVec, (Vec2{30, 40}));
    t->Call_Anim();
    h.run_for(0.5f);
    EXPECT_EQ(pos(t), (Vec2{30, 40}));
}

TEST_F(TweenHandlerTest, SlideStartAndExitPerSide) {
    Screen::set_size(1080, 1920);
    struct Case {
        e_SlideFrom from;
        Vec2 start, exit;
    };
    // Up and Down follow the same rule with the height: 1920 / 2 + 200 = 1160. The exit is 1500 on
    // either axis, and None starts and ends at home.
    for (const Case& c : {Case{e_SlideFrom::Right, {740, 40}, {1500, 40}},
                          Case{e_SlideFrom::Up, {30, 1160}, {30, 1500}},
                          Case{e_SlideFrom::Down, {30, -1160}, {30, -1500}},
                          Case{e_SlideFrom::None, {30, 40}, {30, 40}}}) {
        SCOPED_TRACE(int(c.from));
        auto* t = element([&](TweenHandler& t) {
            t.m_SlideFrom = c.from;
            t.mf_Time = 0.25f;
        });
        EXPECT_EQ(pos(t), c.start);
        t->Call_Anim();
        h.run_for(0.25f);
        EXPECT_EQ(pos(t), (Vec2{30, 40}));
        t->Reverse_Anim();
        h.run_for(0.25f);
        EXPECT_EQ(pos(t), c.exit);
    }
}

TEST_F(TweenHandlerTest, AlphaFadeInIsATenthShorterThanTheFadeOut) {
    for (bool text : {false, true}) {
        SCOPED_TRACE(text ? "text" : "image");
        auto* t = element(
            [&](TweenHandler& t) {
                t.m_EffectType = e_EffectType::AlphaFade;
                t.mb_IsText = text;
                t.mf_Time = 0.5f;
                t.mf_AlphaVal = 0.7f;
                t.mf_RevDelay = 0.2f;
            },
            {0, 0}, text);
        Graphic* g = text ? static_cast<Graphic*>(t->get_component<Text>()) : img(t);
        EXPECT_EQ(g->color.a, 0.0f);
        EXPECT_FLOAT_EQ(t->mc_Originalcolor.a, text ? 0.9f : 0.8f);
        t->Call_Anim();
        // The fade in lasts 0.5 - 0.1 = 0.4 s. One frame before that the alpha must still be short
        // of its target, and the next step must land on it exactly.
        h.run_for(0.4f - 1.0f / 60);
        EXPECT_LT(g->color.a, 0.7f);
        h.step();
        // The target is mf_AlphaVal, not the alpha recorded in mc_Originalcolor, which is 0.8 for
        // the image and 0.9 for the text.
        EXPECT_EQ(g->color.a, 0.7f);
        EXPECT_FLOAT_EQ(g->color.r, text ? 1.0f : 0.2f);  // colour kept
        t->Reverse_Anim();
        // Hiding first waits the 0.2 s of mf_RevDelay and then takes the full 0.5 s of mf_Time.
        h.run_for(0.2f + 0.5f - 1.0f / 60);
        EXPECT_GT(g->color.a, 0.0f);
        h.step();
        EXPECT_EQ(g->color.a, 0.0f);
    }
}

TEST_F(TweenHandlerTest, ScaleAlwaysHidesInATenthLinear) {
    auto* t = element([](TweenHandler& t) {
        t.m_EffectType = e_EffectType::Scale;
        t.mf_Time = 2;
        t.effectType = tween::Ease::OutBounce;
    });
    EXPECT_EQ(t->transform().local_scale(), (Vec3{0, 0, 0}));
    t->Call_Anim();
    h.run_for(2);
    EXPECT_EQ(t->transform().local_scale().x, 1.0f);
    EXPECT_EQ(t->transform().local_scale().y, 1.0f);
    t->Reverse_Anim();
    // Neither the 2 s of mf_Time nor the OutBounce ease applies to hiding. Three frames of 1/60 s
    // are 0.05 s of the 0.1 s, so a linear tween stands at one half, and three more frames finish
    // it.
    h.step(3);
    EXPECT_NEAR(t->transform().local_scale().x, 0.5f, 1e-4f);
    h.step(3);
    EXPECT_EQ(t->transform().local_scale().x, 0.0f);
    EXPECT_EQ(t->transform().local_scale().y, 0.0f);
}

TEST_F(TweenHandlerTest, FillAndSingleAxisScales) {
    auto* fill = element([](TweenHandler& t) {
        t.m_EffectType = e_EffectType::ImageFill;
        t.mf_FillVal = 0.6f;
    });
    // None of the three elements sets mf_Time, so the half-second waits below rely on the
    // handler's default duration. The axes that are not animated must stay at 1.
    auto* sx = element([](TweenHandler& t) { t.m_EffectType = e_EffectType::Scale_X; });
    auto* sy = element([](TweenHandler& t) { t.m_EffectType = e_EffectType::Scale_Y; });
    EXPECT_EQ(img(fill)->fill_amount(), 0.0f);
    EXPECT_EQ(sx->transform().local_scale(), (Vec3{0, 1, 1}));
    EXPECT_EQ(sy->transform().local_scale(), (Vec3{1, 0, 1}));
    for (auto* t : {fill, sx, sy}) t->Call_Anim();
    h.run_for(0.5f);
    EXPECT_EQ(img(fill)->fill_amount(), 0.6f);
    EXPECT_EQ(sx->transform().local_scale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(sy->transform().local_scale(), (Vec3{1, 1, 1}));
    for (auto* t : {fill, sx, sy}) t->Reverse_Anim();
    h.run_for(0.5f);
    EXPECT_EQ(img(fill)->fill_amount(), 0.0f);
    EXPECT_EQ(sx->transform().local_scale(), (Vec3{0, 1, 1}));
    EXPECT_EQ(sy->transform().local_scale(), (Vec3{1, 0, 1}));
}

TEST_F(TweenHandlerTest, BackgroundImageAndSimultaneousFade) {
    auto* t = element([](TweenHandler& t) {
        t.m_EffectType = e_EffectType::Scale;
        t.mb_isBG = true;
        t.mb_WithAlphaFade = true;
        t.mf_AlphaVal = 0.5f;
    });
    EXPECT_FALSE(img(t)->enabled());
    EXPECT_EQ(img(t)->color.a, 0.0f);
    t->Call_Anim();
    EXPECT_TRUE(img(t)->enabled());  // at once
    h.run_for(0.4f);
    EXPECT_EQ(img(t)->color.a, 0.5f);
    t->Reverse_Anim();
    EXPECT_FALSE(img(t)->enabled());  // before any hiding tween ran
    // The alpha goes on fading although the image is already switched off, so the next Call_Anim()
    // would start from a clear image.
    h.run_for(0.5f);
    EXPECT_EQ(img(t)->color.a, 0.0f);
}

TEST_F(TweenHandlerTest, PageHandlerDrivesItsActiveElements) {
    game::PageAnimHandler* handler = nullptr;
    TweenHandler* ta = nullptr;
    GameObject* c = nullptr;
    {
        ConstructionBatch batch;  // the page collects its elements when the batch closes
        GameObject* page = h.create("Page", &canvas->transform());
        page->add_component<RectTransform>();
        handler = page->add_component<game::PageAnimHandler>();
        GameObject* a = h.create("A", &page->transform());
        a->add_component<RectTransform>();
        ta = a->add_component<TweenHandler>();
        ta->m_EffectType = e_EffectType::Scale;
        GameObject* b = h.create("B", &page->transform());
        b->add_component<RectTransform>();
        b->add_component<TweenHandler>()->m_EffectType = e_EffectType::Scale;
        b->set_active(false);
        c = h.create("C", &page->transform());
        c->add_component<RectTransform>();
        c->add_component<TweenHandler>()->m_EffectType = e_EffectType::Scale;
    }

    ASSERT_EQ(handler->Tween_Objs.size(), 2u);  // the inactive element is not collected
    EXPECT_TRUE(handler->mb_FstTime);
    // C was collected while it was alive, so the handler has to cope with an entry whose object
    // has gone. The step lets the destruction take effect before the call.
    destroy(c);
    h.step();
    handler->Call_TweenIn();  // the destroyed element is skipped
    h.run_for(0.5f);
    EXPECT_EQ(ta->transform().local_scale().x, 1.0f);
    handler->Call_TweenOut();
    h.run_for(0.1f);
    EXPECT_EQ(ta->transform().local_scale().x, 0.0f);
}
