// Every page of every scene, as a player opens it, at a desktop's 16:9 and a phone's 19.5:9:
// no two visible buttons or labels lie on each other, and keys alone (the gamepad's d-pad and A
// press the same keys) show the focus at the first arrow and reach every button of the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/camera.h"
#include "engine/core/draw_hook.h"
#include "engine/core/scenes.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"
#include "game/ads/ExitPopUp.h"
#include "game/ads/MenuAdPage.h"
#include "game/hud/CombatFeedback.h"
#include "game/hud/Minimap.h"
#include "game/hud/PlayAreaManager.h"
#include "game/hud/Tween_VideoPopUp.h"
#include "game/level/GameManager.h"
#include "game/menus/CoinsAddedPopUp.h"
#include "game/menus/DailyGiftPage.h"
#include "game/menus/GiftBoxPopUp.h"
#include "game/menus/OfflineEarningsPage.h"
#include "game/menus/RatePage.h"
#include "game/menus/SharePage.h"
#include "game/menus/UpgradeManager.h"
#include "game/menus/WatchToUnlockPopUp.h"
#include "game/scenes/Run.h"
#include "game/scenes/ServicePages.h"
#include "game/squad/UIcontrol.h"
#include "game/state/RunSettings.h"
#include "game/state/StaticVariables.h"
#include "game/ui/ColourVision.h"
#include "support/harness.h"

using eng::GameObject;
using eng::Key;
using eng::Rect;
using game::StaticVariables;

namespace {

// What a player sees of a page: its buttons and labels with their screen rectangles, in the
// order they are drawn, and the backdrops that hide what was drawn before them.
struct Seen {
    // The order is the draw counter of walk, a higher number lying on top. The obj pointer is
    // borrowed from the scene, so a Seen is to be used up before the harness steps on or is
    // destroyed.
    struct Item {
        std::string name;
        Rect rect;
        int order;
        const GameObject* obj;
        bool panel = false;  // a HUD panel: labels may sit wholly on it
    };
    std::vector<Item> items, backdrops;
};

// Climbs to the root and puts each parent's name in front, giving for example Canvas/Panel/Btn, so
// that a failure tells equally named buttons apart.
std::string path_of(const GameObject& o) {
    std::string p = o.name;
    for (auto* t = o.transform().parent(); t; t = t->parent()) p = t->game_object().name + "/" + p;
    return p;
}

// A rectangle that is only partly on the screen counts. One that merely touches an edge does not,
// nor does one 2 units or less in width or height.
bool on_screen(const Rect& r) {
    const float w = float(eng::Screen::width()), h = float(eng::Screen::height());
    return r.width > 2 && r.height > 2 && r.x < w && r.y < h && r.x + r.width > 0 &&
           r.y + r.height > 0;
}

// The climb starts at the parent, so an object is not under itself; look() therefore compares the
// two objects separately.
bool under(const GameObject& o, const GameObject& ancestor) {
    for (auto* t = o.transform().parent(); t; t = t->parent())
        if (&t->game_object() == &ancestor) return true;
    return false;
}

// Starts at the object itself, then climbs, and gives the nearest one that carries a button, or
// null.
const GameObject* button_of(const GameObject& o) {
    for (const eng::Transform* t = &o.transform(); t; t = t->parent())
        if (t->game_object().get_component<eng::Button>()) return &t->game_object();
    return nullptr;
}

// Whether the HUD's own panels count as controls (on the pages of a HUD made larger).
bool layout_counts_panels = false;

// Goes depth first and numbers each RectTransform before its children, so a parent counts as drawn
// before its content and an earlier sibling before a later one. An inactive object cuts off its
// whole branch. An object without a RectTransform takes no number, but its children are still
// visited.
void walk(const GameObject& o, Seen& seen, int& order) {
    if (!o.active_self()) return;
    auto* rt = o.get_component<eng::RectTransform>();
    if (rt) {
        const Rect r = rt->world_rect();
        // The number is taken before any test of visibility, so items and backdrops share one
        // sequence and can be compared in look().
        const int at = order++;
        auto* img = o.get_component<eng::Image>();
        const bool drawn_image = img && img->is_active_and_enabled() && img->color.a > 0.05f;
        const float sw = float(eng::Screen::width()), sh = float(eng::Screen::height());
        // A backdrop is at least half opaque and has nine tenths of the screen's area: at 1280x720
        // that is 829440 of 921600. A fainter image still counts as drawn but hides nothing.
        if (drawn_image && img->color.a >= 0.5f && r.width * r.height >= 0.9f * sw * sh)
            seen.backdrops.push_back({path_of(o), r, at, &o});
        if (on_screen(r)) {
            auto* b = o.get_component<eng::Button>();
            auto* txt = o.get_component<eng::Text>();
            // A caption on a button, at any depth, is left out, as the button's own rectangle
            // stands for both.
            const bool shown_text = txt && txt->is_active_and_enabled() && !txt->text.empty() &&
                                    txt->color.a > 0.05f && !button_of(o);
            // A button with an image on its own object must have that image drawn. One without an
            // image counts as it is, since its look can come from its children.
            const bool shown_button = b && (drawn_image || !b->get_component<eng::Image>());
            // Picks the drawn images that have the minimap somewhere below them, not the object
            // that carries the Minimap itself.
            const bool map = o.get_component_in_children<game::Minimap>() &&
                             !o.get_component<game::Minimap>() && drawn_image;
            // A HUD's own panels (the health bar, the counters' band) count as its controls.
            const bool hud_panel = layout_counts_panels && drawn_image && img->color.a >= 0.3f &&
                                   rt->anchor_min == rt->anchor_max && o.transform().parent() &&
                                   o.transform().parent()->game_object().name == "ControlCanvas";
            // An object that is both a panel and a shown text is entered as a label, so it gets no
            // panel allowance in overlaps().
            if (shown_button || shown_text || map || hud_panel)
                seen.items.push_back({path_of(o), r, at, &o, hud_panel && !shown_text});
        }
    }
    // Children are visited even when the parent's rectangle is off the screen, because their own
    // rectangles may lie on it.
    for (auto* c : o.transform().children()) walk(c->game_object(), seen, order);
}

// Walks the canvases from the lowest sort order to the highest with one running counter, so
// whatever a higher canvas draws has a higher number than all of the lower ones. The stable sort
// keeps canvases of equal order in the sequence they were found.
Seen look() {
    std::vector<eng::Canvas*> canvases;
    // Only root canvases are taken: walk reaches a nested one through its parent, and listing it
    // here too would enter its controls twice.
    for (auto* c : eng::find_objects_of_type<eng::Canvas>())
        if (c->is_active_and_enabled() && !c->transform().parent()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto* a, auto* b) { return a->sort_order < b->sort_order; });
    Seen seen;
    int order = 0;
    for (auto* c : canvases) walk(c->game_object(), seen, order);
    // A backdrop drawn later hides what lies under it, but for the coin counters: a player
    // reads them through the dimming of a pop-up.
    std::erase_if(seen.items, [&](const Seen::Item& it) {
        // The whole path is searched, so everything below an object with Coins in its name is kept
        // as well.
        if (it.name.find("Coins") != std::string::npos) return false;
        // With a backdrop at 40, an item at 12 is dropped and the pop-up's own button at 41 stays.
        // The rectangles are not compared, as a backdrop is taken to cover the screen.
        for (const auto& b : seen.backdrops)
            if (b.order > it.order && !under(*it.obj, *b.obj) && b.obj != it.obj) return true;
        return false;
    });
    return seen;
}

// Looks at each pair once and returns one line for each pair that collides; an empty list means
// the page passes.
std::vector<std::string> overlaps(const Seen& seen) {
    std::vector<std::string> out;
    for (size_t i = 0; i < seen.items.size(); ++i)
        for (size_t j = i + 1; j < seen.items.size(); ++j) {
            const auto &a = seen.items[i], &b = seen.items[j];
            // A control and something nested in it are meant to share space, so such pairs are not
            // compared.
            if (under(*a.obj, *b.obj) || under(*b.obj, *a.obj)) continue;
            // Half a unit of slack on each side keeps rounding from turning a flush fit into a
            // miss.
            auto inside = [](const Rect& in, const Rect& out) {
                return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f &&
                       in.x + in.width <= out.x + out.width + 0.5f &&
                       in.y + in.height <= out.y + out.height + 0.5f;
            };
            // Only an item wholly on the panel is let off. A label that straddles the panel's edge
            // goes on to the measurement below.
            if ((a.panel && inside(b.rect, a.rect)) || (b.panel && inside(a.rect, b.rect)))
                continue;
            // The shared width is the smaller right edge less the larger left edge: spans 100 to
            // 200 and 180 to 300 share 20. It is zero or negative when the two are apart.
            const float w = std::min(a.rect.x + a.rect.width, b.rect.x + b.rect.width) -
                            std::max(a.rect.x, b.rect.x);
            const float h = std::min(a.rect.y + a.rect.height, b.rect.y + b.rect.height) -
                            std::max(a.rect.y, b.rect.y);
            // A backdrop's edge may graze a label beside it.
            const float least = a.panel || b.panel ? 4.0f : 1.0f;
            // Both sides of the shared area must pass the limit, since two buttons in one row
            // share their height without touching.
            if (w > least && h > least) out.push_back(a.name + "  x  " + b.name);
        }
    return out;
}

struct Size {
    int w, h;
};
// The overlap test runs at both sizes. The key test takes only the first, so the order of the
// entries matters.
const Size kSizes[] = {{1280, 720}, {2340, 1080}};

// Touch makes start() switch on the touch setting in the configuration before the engine is built.
enum class Input { Desktop, Touch };

// One row of the table. The open function receives a run that has begun and must leave the page
// standing and settled. With keys false, the key test demands that no focus scope is open at all;
// with whole true, the overlap test also counts the HUD's panels. The name becomes part of the
// test's name, so it must stay unique once its punctuation is replaced.
struct Page {
    const char* name;
    Input input;
    std::function<void(eng::test::Harness&)> open;
    bool keys = true;    // a page that is answered (the HUD in play is not)
    bool whole = false;  // every control lies wholly on the screen (a HUD made larger)
};

GameObject* obj(const std::string& name) {
    return eng::find_object(name);
}

// The single step gives a load or click that was just asked for a frame of its own before the
// timed run begins.
void settle(eng::test::Harness& h, float s) {
    h.step();
    h.run_for(s);
}

// A failed ASSERT leaves only this helper, not the test that called it: the failure is recorded
// and the caller goes on to its next line. This holds for the other helpers here that assert.
void click(eng::test::Harness& h, const std::string& name, float s = 0.6f) {
    auto* o = obj(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(eng::ui::click(*o->get_component<eng::Button>())) << name;
    settle(h, s);
}

// The key is down for one step and up for the next, so that two calls in a row count as two
// presses and not as one key held down.
void press(eng::test::Harness& h, Key k) {
    eng::Input::inject_key(k, true);
    h.step();
    eng::Input::inject_key(k, false);
    h.step();
}

void menu(eng::test::Harness& h) {
    ASSERT_TRUE(eng::Scenes::load("0_Menu"));
    settle(h, 0.8f);
}

// Unlocks at least level n and never lowers what is already unlocked: with 5 unlocked, n = 2
// leaves 5 and n = 11 gives 11. Both values are written before the load, so the scene starts with
// them.
void level(eng::test::Harness& h, const char* scene, int n, float s = 1.5f) {
    StaticVariables::set_mi_CurrentLevel(n);
    StaticVariables::set_mi_UnlockedLevels(std::max(n, StaticVariables::mi_UnlockedLevels()));
    ASSERT_TRUE(eng::Scenes::load(scene));
    settle(h, s);
}

// A level a few kills in: the kill feed is full.
void fighting(eng::test::Harness& h, const char* scene, int n) {
    level(h, scene, n, 2.0f);
    // The first flag alternates, so both kinds of report stand in the feed together.
    for (int i = 0; i < 4; ++i) game::CombatFeedback::ReportHit(i % 2 == 0, true);
    settle(h, 0.1f);
}

// The same with the HUD and text at their largest and captions of gunfire on both sides.
void fighting_large(eng::test::Harness& h, const char* scene, int n) {
    // Set before the level is loaded, so the larger scale and the captions are in force from its
    // first frame.
    game::Accessibility::SetHudScale(game::Accessibility::kMaxHudScale);
    game::Accessibility::SetCaptions(true);
    fighting(h, scene, n);
    auto* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    const eng::Transform& t = cam->transform();
    // The offsets follow the camera's own right vector, so the two shots fall to its left and
    // right whichever way it faces. The explosion below is placed 10 units behind it.
    for (float side : {-30.0f, 30.0f})
        eng::Audio::play_clip_at_point(eng::Audio::clip("gunshot"),
                                       t.position() + t.right() * side);
    eng::Audio::play_clip_at_point(eng::Audio::clip("explosion"),
                                   t.position() - t.forward() * 10.0f);
    settle(h, 0.1f);
    // The mounted gun's gauge, as while a gun is manned (shown until the next step).
    if (auto* gauge = obj("VulcanHeat")) gauge->set_active(true);
}

// The page is a reference to its registration and is checked only after the menu has loaded. The
// callback exists because the Open functions take different arguments: none for the daily gift,
// 3.0 for the offline earnings, 500 and 0 for the coins.
template <class T, class F>
void open_on_menu(eng::test::Harness& h, const eng::Registered<T>& page, F open) {
    menu(h);
    ASSERT_TRUE(page);
    open(*page);
    settle(h, 1.5f);
}

// Dereferences the registration without a check, so a level must have been loaded first.
game::PlayAreaManager& hud() {
    return *game::PlayAreaManager::myScript;
}

// The list is built on the first call and then kept. The test registration at the end of the file
// asks for its size while static objects are still being set up, and a list at namespace scope in
// another file could not be relied on at that point. Building the list opens nothing; each
// function runs when a test calls it.
const std::vector<Page>& pages() {
    using H = eng::test::Harness;
    static const std::vector<Page> list = {
        {"main menu", Input::Desktop, [](H& h) { menu(h); }},
        {"settings", Input::Desktop,
         [](H& h) {
             menu(h);
             click(h, "Btn_Settings");
         }},
        {"controls", Input::Desktop,
         [](H& h) {
             menu(h);
             click(h, "Btn_Settings");
             click(h, "Btn_Controls");
         }},
        {"level selection", Input::Desktop,
         [](H& h) {
             menu(h);
             click(h, "Btn_Play");
         }},
        {"gun upgrades", Input::Desktop,
         [](H& h) {
             menu(h);
             click(h, "Btn_Play");
             click(h, "Btn_Level1", 1.0f);
         }},
        {"supplies", Input::Desktop,
         [](H& h) {
             menu(h);
             click(h, "Btn_Play");
             click(h, "Btn_Level1", 1.0f);
             click(h, "Btn_Shop");
         }},
        {"watch to unlock", Input::Desktop,
         [](H& h) {
             open_on_menu(h, game::WatchToUnlockPopUp::instance, [](auto& p) { p.Open(); });
         }},
        {"daily gift", Input::Desktop,
         [](H& h) { open_on_menu(h, game::DailyGiftPage::Instance, [](auto& p) { p.Open(); }); }},
        {"offline earnings", Input::Desktop,
         [](H& h) {
             open_on_menu(h, game::OfflineEarningsPage::Instance, [](auto& p) { p.Open(3.0); });
         }},
        {"coins added", Input::Desktop,
         [](H& h) {
             open_on_menu(h, game::CoinsAddedPopUp::instance, [](auto& p) { p.Open(500, 0); });
         }},
        {"gift box", Input::Desktop,
         [](H& h) { open_on_menu(h, game::GiftBoxPopUp::instance, [](auto& p) { p.Open(); }); }},
        {"rate", Input::Desktop,
         [](H& h) { open_on_menu(h, game::RatePage::instance, [](auto& p) { p.Open(); }); }},
        {"share", Input::Desktop,
         [](H& h) { open_on_menu(h, game::SharePage::instance, [](auto& p) { p.Open(); }); }},
        {"menu promotion", Input::Desktop,
         [](H& h) {
             menu(h);
             ASSERT_TRUE(game::MenuAdPage::instance);
             game::MenuAdPage::instance->Open(0);
             settle(h, 5.0f);
         }},
        {"exit pop-up", Input::Desktop,
         [](H& h) {
             menu(h);
             // Opened with the key itself, so the way from the input to the pop-up is exercised
             // too.
             press(h, Key::Backspace);
             settle(h, 0.3f);
         }},
        {"HUD in play", Input::Desktop, [](H& h) { fighting(h, "1_Mud_Envi", 2); }, false},
        {"HUD in play, touch", Input::Touch, [](H& h) { fighting(h, "1_Mud_Envi", 2); }, false},
        {"HUD in play at 150%", Input::Desktop, [](H& h) { fighting_large(h, "1_Mud_Envi", 2); },
         false, true},
        {"HUD in play at 150%, touch", Input::Touch,
         [](H& h) { fighting_large(h, "1_Mud_Envi", 2); }, false, true},
        {"squad battle HUD at 150%", Input::Desktop,
         [](H& h) { fighting_large(h, "2_Military_Envi", 11); }, false, true},
        {"accessibility", Input::Desktop,
         [](H& h) {
             menu(h);
             click(h, "Btn_Settings");
             click(h, "Btn_Accessibility");
         }},
        {"accessibility from pause", Input::Desktop,
         [](H& h) {
             level(h, "1_Mud_Envi", 2);
             hud().Call_Pause(true);
             settle(h, 0.2f);
             click(h, "Btn_Accessibility", 0.2f);
         }},
        {"first-level help", Input::Desktop,
         [](H& h) {
             // start() marks the help as done for all pages; this one takes that back before the
             // level loads, so that the help appears.
             StaticVariables::set_iHelpDone(0);
             level(h, "1_Mud_Envi", 1);
         }},
        {"pause", Input::Desktop,
         [](H& h) {
             level(h, "1_Mud_Envi", 2);
             hud().Call_Pause(true);
             settle(h, 0.2f);
         }},
        {"controls from pause", Input::Desktop,
         [](H& h) {
             level(h, "1_Mud_Envi", 2);
             hud().Call_Pause(true);
             settle(h, 0.2f);
             click(h, "Btn_Controls");
         }},
        {"pause, touch", Input::Touch,
         [](H& h) {
             level(h, "1_Mud_Envi", 2);
             hud().Call_Pause(true);
             settle(h, 0.2f);
         }},
        {"revive offer", Input::Desktop,
         [](H& h) {
             level(h, "1_Mud_Envi", 2);
             // The page is asked for directly, so no fight has to be played out to reach it; the
             // rows below do the same.
             hud().Call_Revive();
             settle(h, 0.5f);
         }},
        {"level complete", Input::Desktop,
         [](H& h) {
             level(h, "1_Mud_Envi", 2);
             hud().Call_LC();
             settle(h, 2.0f);
         }},
        {"level fail", Input::Desktop,
         [](H& h) {
             level(h, "1_Mud_Envi", 2);
             hud().Call_LF();
             settle(h, 2.0f);
         }},
        {"time offer", Input::Desktop,
         [](H& h) {
             level(h, "1_Mud_Envi", 2);
             game::Tween_VideoPopUp::myScript->Show_TimePopUp();
             settle(h, 1.5f);
         }},
        {"life offer", Input::Desktop,
         [](H& h) {
             level(h, "1_Mud_Envi", 2);
             game::Tween_VideoPopUp::myScript->Show_LifePopUp();
             settle(h, 1.5f);
         }},
        {"mission report", Input::Desktop,
         [](H& h) {
             level(h, "2_Military_Envi", 4);
             game::GameManager::myScript->LevelWin_Call(0.1f);
             settle(h, 8.0f);
         }},
        {"mission failed", Input::Desktop,
         [](H& h) {
             level(h, "2_Military_Envi", 4);
             game::GameManager::myScript->LevelFail_Call();
             settle(h, 3.0f);
         }},
        {"squad battle HUD", Input::Desktop, [](H& h) { fighting(h, "2_Military_Envi", 11); },
         false},
        {"squad battle HUD, touch", Input::Touch, [](H& h) { fighting(h, "2_Military_Envi", 11); },
         false},
    };
    return list;
}

// The parameter is an index into pages(). The harness is not a member, because the overlap test
// needs a new one for each size.
struct ScreenLayout : ::testing::TestWithParam<size_t> {};

// The order counts: the touch setting goes in before the harness is built, and the screen size is
// set before the run begins and the service pages are built. The caller owns the harness, and the
// scene's objects are to be used only while it lives.
std::unique_ptr<eng::test::Harness> start(const Page& p, Size size) {
    eng::EngineConfig cfg;
    if (p.input == Input::Touch) cfg.settings[game::run_settings::Touch] = "1";
    auto h = std::make_unique<eng::test::Harness>(cfg);
    eng::Screen::set_size(size.w, size.h);
    game::begin_run(h->engine());
    {
        // The inner braces end the batch as soon as the service pages are built.
        eng::ConstructionBatch batch;  // the first scene's pages stay over every scene
        game::build_service_pages(h->scene());
    }
    // Without this the first-level help could lie over a level's page and be measured with it.
    StaticVariables::set_iHelpDone(1);
    return h;
}

}  // namespace

TEST_P(ScreenLayout, NoTwoButtonsOrLabelsOverlap) {
    const Page& p = pages()[GetParam()];
    for (Size size : kSizes) {
        // Both sizes run inside one test, so each failure has to say which of them it belongs to.
        SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(size.w) + "x" +
                     std::to_string(size.h));
        auto h = start(p, size);
        p.open(*h);
        eng::run_draw_hooks();  // the presentation is applied when a frame is drawn
        // The flag is raised only around this one look, so a later page or the key test does not
        // count panels by accident.
        layout_counts_panels = p.whole;
        const Seen seen = look();
        layout_counts_panels = false;
        // A page that failed to open would show nothing and so have no overlaps; asking for two
        // items keeps it from passing that way.
        EXPECT_GE(seen.items.size(), 2u);
        // Adds a failure for each pair without stopping, so one run lists them all.
        for (const std::string& o : overlaps(seen)) ADD_FAILURE() << o;
        const float sw = float(eng::Screen::width()), sh = float(eng::Screen::height());
        if (p.whole) {
            // An item gets into the list when any part of it is on the screen; here all four edges
            // must lie within it, with half a unit of slack.
            for (const auto& it : seen.items)
                EXPECT_TRUE(it.rect.x >= -0.5f && it.rect.y >= -0.5f &&
                            it.rect.x + it.rect.width <= sw + 0.5f &&
                            it.rect.y + it.rect.height <= sh + 0.5f)
                    << it.name << " leaves the screen";
        }
    }
}

// From the first arrow on, the focus ring shows; every button of the page is reached by
// arrow presses alone, and the gamepad's d-pad moves the same focus. In play no page takes them.
TEST_P(ScreenLayout, KeysReachEveryButton) {
    const Page& p = pages()[GetParam()];
    auto h = start(p, kSizes[0]);
    p.open(*h);
    eng::run_draw_hooks();
    eng::FocusScope* scope = eng::ui::open_focus_scope();
    if (!p.keys) {  // in play the arrows move the soldier: no page may take them
        // The message is built only when the check fails, which is when scope is not null, so
        // path_of then has an object to name.
        EXPECT_EQ(scope, nullptr) << p.name << ": " << path_of(scope->game_object());
        return;
    }
    ASSERT_NE(scope, nullptr) << p.name << ": no keys answer this page";
    // One press and release of the pad, a step each, must bring up the focus. The control it lands
    // on is where the search below begins.
    eng::Actions::press_pad(eng::PadButton::DpadDown, true);
    h->step();
    eng::Actions::press_pad(eng::PadButton::DpadDown, false);
    h->step();
    ASSERT_TRUE(eng::ui::focus_visible()) << p.name;

    // The buttons a player sees on the page (a picture that opens a link is for the mouse only).
    std::set<const eng::Selectable*> shown;
    // look() has already dropped what a backdrop hides. The last condition also leaves out buttons
    // of other pages, such as the one beneath a pop-up, which the arrows need not reach.
    for (const auto& it : look().items)
        if (auto* b = it.obj->get_component<eng::Button>();
            b && b->is_interactable() && b->navigable && under(*it.obj, scope->game_object()))
            shown.insert(b);
    // With an empty set the final loop would check nothing and the test would pass.
    ASSERT_FALSE(shown.empty()) << p.name;

    // Which control each arrow leads to, from each control reached so far.
    std::set<const eng::Selectable*> reached{eng::ui::focused()};
    // A depth-first search through the controls. The reached set doubles as the mark for those
    // already seen, so each control is expanded once and the loop ends even where the arrows lead
    // round in a circle.
    std::vector<eng::Selectable*> todo{eng::ui::focused()};
    while (!todo.empty()) {
        eng::Selectable* from = todo.back();
        todo.pop_back();
        for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) {
            // Left and right on a slider are taken to belong to its value, so only up and down are
            // tried for leaving it.
            if (dynamic_cast<eng::Slider*>(from) && (k == Key::Left || k == Key::Right)) continue;
            // The previous press may have moved the focus. If Up led from A to B, Down would
            // otherwise be tried from B, and A's own way down would be missed.
            ASSERT_TRUE(eng::ui::set_focus(from));
            press(*h, k);
            eng::Selectable* to = eng::ui::focused();
            // The insertion reports true only the first time a control turns up, and only then is
            // it queued.
            if (to && reached.insert(to).second) todo.push_back(to);
        }
    }
    // Reached may hold more than shown, such as sliders; what counts is that no shown button is
    // absent from it.
    for (const eng::Selectable* b : shown)
        EXPECT_TRUE(reached.count(b))
            << p.name << ": " << path_of(b->game_object()) << " cannot be reached with keys";
}

// Makes one test for each index from 0 up to, but not including, the number of pages, so a new row
// in the table is covered without a change here.
INSTANTIATE_TEST_SUITE_P(EveryPage, ScreenLayout, ::testing::Range(size_t(0), pages().size()),
                         [](const auto& info) {
                             std::string n = pages()[info.param].name;
                             // Test names may hold only letters, digits and underscores, so "HUD
                             // in play, touch" becomes HUD_in_play__touch. The cast is needed
                             // because isalnum is undefined for a negative char.
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });
