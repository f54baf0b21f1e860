/*
 * Builds the menu in code: a camera with the drifting backdrop, a showcase of turning models
 * carried by that camera, and one canvas holding the pages. The page builders here share a MenuRig
 * (scene, canvas transform, showcase transform, menu handler), make their widgets and hand those
 * that change later to a controller component. Clicks reach MenuHandler or UpgradeManager mostly
 * as the button's name, through closures that test their reference first. Pages are built once and
 * then switched on and off, so a text worked out here keeps its build-time value until something
 * rewrites it.
 */
#include "game/scenes/MenuScene.h"

#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/camera.h"
#include "engine/core/mesh.h"
#include "engine/core/scenes.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"
#include "game/ads/OtherGameController.h"
#include "game/content/GunCatalogue.h"
#include "game/hud/AccessibilityPage.h"
#include "game/hud/HudPresentation.h"
#include "game/hud/LookSpeed.h"
#include "game/menus/ControlsPage.h"
#include "game/menus/LevelSelectionHandler.h"
#include "game/menus/MenuHandler.h"
#include "game/menus/UpgradeManager.h"
#include "game/menus/WatchToUnlockPopUp.h"
#include "game/player/PlayerPrefab.h"
#include "game/scenes/CanvasKit.h"
#include "game/scenes/MenuBackdrop.h"
#include "game/scenes/Palette.h"
#include "game/scenes/RewardPages.h"
#include "game/services/Services.h"
#include "game/state/DevelopmentKeys.h"
#include "game/state/SceneNames.h"
#include "game/state/StaticVariables.h"
#include "game/ui/PageAnimHandler.h"
#include "game/ui/RotateObject.h"
#include "game/ui/TweenHandler.h"

namespace game {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Transform;
using eng::Vec2;
using eng::Vec3;

// A button whose click goes to `on_name` with the button's name.
GameObject* named_button(MenuRig& m, Transform* parent, const std::string& name, Vec2 anchor,
                         Vec2 pos, Vec2 size, const std::string& text,
                         std::function<void(const std::string&)> on_name, Color color,
                         int font = 34) {
    // The name does double duty: it names the object and is the string the click sends, so
    // renaming a button also changes what its handler receives. The closure copies both captures,
    // because clicks come long after this call has returned.
    kit::ButtonStyle style;
    style.color = color;
    style.font_size = font;
    style.highlight = true;
    return kit::button(
        m.s, parent, name, anchor, pos, size, text, [on_name, name] { on_name(name); }, style);
}

// The closure holds the menu through a Ref and tests it on each click, so a click that finds no
// menu does nothing.
std::function<void(const std::string&)> to_menu(MenuRig& m) {
    eng::Ref<MenuHandler> menu(m.menu);
    return [menu](const std::string& n) {
        if (menu) menu->OnBtnClick(n);
    };
}

// The object must not be null. The result is what a FocusScope takes as its first focused control.
eng::Selectable* selectable(GameObject* o) {
    return o->get_component<eng::Selectable>();
}

// Used for a FocusScope's cancel, which on these pages is the button captioned Back or No Thanks.
// The object must not be null here either.
eng::Button* button_of(GameObject* o) {
    return o->get_component<eng::Button>();
}

// Pages grow in from their centre when the menu shows them.
void page_animation(GameObject* page, GameObject* body) {
    // The tween goes on the body and the handler on the page, so the page's full-screen backdrop
    // is not part of what is scaled. The body therefore has to be a child that holds everything
    // meant to grow.
    auto* t = body->add_component<TweenHandler>();
    t->m_EffectType = e_EffectType::Scale;
    t->effectType = eng::tween::Ease::Spring;
    t->mf_Time = 0.35f;
    page->add_component<PageAnimHandler>();
}

// The label is handed back through out, which must not be null. It shows the coin total of the
// moment it is built, so a page whose total can change must keep the pointer and rewrite the text.
GameObject* coin_badge(MenuRig& m, Transform* parent, Vec2 anchor, Vec2 pos, eng::Text** out) {
    auto* box = kit::panel(m.s, parent, "Coins", anchor, pos, {300, 70}, palette::kMenuPanel);
    auto* coin =
        kit::panel(m.s, kit::tf(box), "CoinIcon", {0, 0.5f}, {40, 0}, {46, 46}, palette::kGold);
    coin->get_component<eng::Image>()->sprite = "circle";
    *out = kit::label(m.s, kit::tf(box), "Text_Coins", {0.5f, 0.5f}, {30, 0}, {220, 60},
                      std::to_string(StaticVariables::mi_TotalCoins()), 34);
    return box;
}

// The more-games tile: one promoted game per showing of the main menu, in turn.
void menu_more_games_tile(MenuRig& m, Transform* parent) {
    // The button is made without a click action, because its listener needs the controller, and
    // that can only be added once the tile exists.
    auto* tile = kit::button(m.s, parent, "MoreGamesTile", {1, 0}, {-220, 250}, {300, 300}, "", {});
    auto* img = tile->get_component<eng::Image>();
    img->color = {1, 1, 1, 1};
    img->preserve_aspect = true;
    auto* mg = tile->add_component<OtherGameController>();
    // The controller works on the button's own image, so the promoted game's picture is the button
    // face itself.
    mg->OtherGameImage = img;
    eng::Ref<OtherGameController> ref(mg);
    tile->get_component<eng::Button>()->on_click.add_listener([ref] {
        services::PlayButtonSound();
        if (ref) ref->MGBtnClick();
    });
    kit::label(m.s, kit::tf(tile), "Caption", {0.5f, 1}, {0, 28}, {300, 46}, "Try also", 28);
}

// Share, and (for a developer's run only) the ad test menu.
void menu_service_buttons(MenuRig& m, Transform* parent) {
    kit::ButtonStyle style;
    style.highlight = true;
    style.font_size = 30;
    kit::button(
        m.s, parent, "Btn_Share", {0, 1}, {430, -60}, {260, 76}, "Share",
        [] {
            services::PlayButtonSound();
            services::Share();
        },
        style);
    // Decided once, while the page is built: turning the development keys on later adds no button
    // until the menu scene is built again.
    if (DevelopmentKeys::On())
        kit::button(
            m.s, parent, "Btn_AdTest", {0, 1}, {710, -60}, {260, 76}, "Ad test",
            [] {
                services::PlayButtonSound();
                eng::Scenes::load(SceneNames::MenuSample);
            },
            style);
}

// ---- the pages ----

GameObject* build_main_page(MenuRig& m) {
    // The page colour is 45 percent opaque, so the drifting level shows through behind the
    // buttons.
    auto* page = kit::page(m.s, m.root, "MainMenu", {0.05f, 0.07f, 0.09f, 0.45f});
    auto* body = kit::stretched(m.s, kit::tf(page), "Body");
    kit::caption(
        m.s, kit::tf(kit::element(m.s, kit::tf(body), "Title", {0.5f, 0.78f}, {0, 0}, {1200, 160})),
        "Label", "STRIKEPOINT", 110)
        ->color = palette::kGold;
    kit::label(m.s, kit::tf(body), "Tagline", {0.5f, 0.66f}, {0, 0}, {1200, 60},
               "Fifteen missions. One soldier.", 34);
    // One closure serves Play and the three buttons under it; the menu handler tells them apart by
    // the name it is sent.
    auto click = to_menu(m);
    auto* play = named_button(m, kit::tf(body), "Btn_Play", {0.5f, 0.45f}, {0, 0}, {460, 130},
                              "PLAY", click, kit::kActionColor, 60);
    const auto cells = kit::row(3, 340, {0, 0});
    named_button(m, kit::tf(body), "Btn_Settings", {0.5f, 0.25f}, cells[0], {300, 90}, "Settings",
                 click, kit::kButtonColor);
    named_button(m, kit::tf(body), "Btn_MG", {0.5f, 0.25f}, cells[1], {300, 90}, "More Games",
                 click, kit::kButtonColor);
    named_button(m, kit::tf(body), "Btn_Privacy", {0.5f, 0.25f}, cells[2], {300, 90}, "Privacy",
                 click, kit::kButtonColor);
    eng::Text* coins = nullptr;
    // Centred 190 in from the right edge and 60 down, the 300 by 70 badge keeps 40 clear at the
    // side and 25 at the top.
    coin_badge(m, kit::tf(body), {1, 1}, {-190, -60}, &coins);
    // A phone has neither mouse nor keys: its hint names the touch.
    const bool touch = HudPresentation::DeviceInUse() == HudPresentation::Device::Touch;
    // The wording is picked from the device in use while the page is being built, and nothing in
    // this function changes it afterwards.
    kit::label(
        m.s, kit::tf(body), "Hint", {0.5f, 0.06f}, {0, 0}, {1600, 50},
        touch ? "Tap a button to choose" : "Mouse, arrows + Return, or a gamepad (d-pad, A, B)", 24)
        ->color = {1, 1, 1, 0.5f};
    // A store that cannot be written says so where the player chooses what to play.
    if (std::string why = eng::Prefs::warning(); !why.empty())
        kit::label(m.s, kit::tf(body), "StoreWarning", {0.5f, 0.12f}, {0, 0}, {1600, 50}, why, 26)
            ->color = Color{1, 0.45f, 0.3f, 1};
    menu_more_games_tile(m, kit::tf(body));
    menu_service_buttons(m, kit::tf(body));
    page_animation(page, body);
    // Play is the control that holds the focus first, so a pad or keyboard can start a game
    // without moving.
    page->add_component<eng::FocusScope>()->first = selectable(play);
    return page;
}

// The quality presets, stepped with two arrows.
void build_quality_row(MenuRig& m, Transform* panel) {
    kit::label(m.s, panel, "QualityTitle", {0.5f, 0.5f}, {-300, -110}, {300, 60}, "Quality", 34);
    auto* value = kit::label(m.s, panel, "QualityValue", {0.5f, 0.5f}, {160, -110}, {260, 60},
                             eng::Quality::level_name(), 34);
    eng::Ref<eng::Text> vref(value);
    // Calling step(-1) or step(1) does not change the quality; it returns the click action that
    // will. That action reads the current level at click time, so repeated clicks go on from
    // wherever the level then stands.
    auto step = [vref](int d) {
        return [vref, d] {
            eng::Quality::set_level(eng::Quality::level() + d);
            // The name is read back from Quality after the change, so the label tells the level in
            // force and not the one asked for.
            if (vref) vref->text = eng::Quality::level_name();
        };
    };
    kit::button(m.s, panel, "Btn_QualityDown", {0.5f, 0.5f}, {-20, -110}, {80, 70}, "<", step(-1));
    kit::button(m.s, panel, "Btn_QualityUp", {0.5f, 0.5f}, {340, -110}, {80, 70}, ">", step(1));
}

// The look sensitivity slider, stored as it moves.
void build_sensitivity_row(MenuRig& m, Transform* panel) {
    kit::label(m.s, panel, "SensTitle", {0.5f, 0.5f}, {-300, 0}, {300, 60}, "Look speed", 34);
    auto* track = kit::panel(m.s, panel, "Slider_Sens", {0.5f, 0.5f}, {160, 0}, {420, 24},
                             {0.25f, 0.25f, 0.3f, 1}, true);
    auto* fill = kit::panel(m.s, kit::tf(track), "Fill", {0, 0}, {0, 0}, {0, 0}, kit::kActionColor);
    // The panel is made with no size of its own and then stretched over the track; the slider
    // takes this rectangle over as its fill_rect below.
    fill->get_component<eng::RectTransform>()->fill_parent();
    auto* handle =
        kit::panel(m.s, kit::tf(track), "Handle", {0, 0.5f}, {0, 0}, {36, 56}, {1, 1, 1, 1});
    auto* slider = track->add_component<eng::Slider>();
    slider->fill_rect = fill->get_component<eng::RectTransform>();
    slider->handle_rect = handle->get_component<eng::RectTransform>();
    // The range is set before the value, so that the value is placed within the limits of
    // LookSpeed and not within the slider's defaults.
    slider->set_range(LookSpeed::kMin, LookSpeed::kMax);
    // The stored speed is clamped first, so a value outside the range still gives a valid handle
    // position. Setting it without notification, and adding the listener last, keeps the building
    // of the page from writing the setting back.
    slider->set_value_without_notify(LookSpeed::Clamp(StaticVariables::_fSensVal()));
    slider->on_value_changed.add_listener([](float v) { StaticVariables::set_fSensVal(v); });
}

GameObject* build_settings_page(MenuRig& m) {
    auto* page = kit::page(m.s, m.root, "Settings", palette::kMenuBackdrop);
    auto* body = kit::panel(m.s, kit::tf(page), "Body", {0.5f, 0.5f}, {0, 0}, {1000, 760},
                            palette::kMenuPanel);
    kit::label(m.s, kit::tf(body), "Title", {0.5f, 1}, {0, -60}, {800, 80}, "Settings", 56);
    auto click = to_menu(m);
    kit::label(m.s, kit::tf(body), "SoundTitle", {0.5f, 0.5f}, {-300, 110}, {300, 60}, "Sound", 34);
    // The button has no text of its own; the ON and OFF captions below both lie over it.
    auto* sound = named_button(m, kit::tf(body), "Btn_Sound", {0.5f, 0.5f}, {160, 110}, {300, 80},
                               "", click, kit::kButtonColor);
    auto* on = kit::caption(m.s, kit::tf(sound), "Text_SoundOn", "ON", 36);
    on->color = {0.5f, 1, 0.5f, 1};
    auto* off = kit::caption(m.s, kit::tf(sound), "Text_SoundOff", "OFF", 36);
    off->color = {1, 0.45f, 0.4f, 1};
    // The menu handler gets the two caption objects, not their texts, so it can switch each one on
    // or off as a whole.
    m.menu->Text_SoundOn = &on->game_object();
    m.menu->Text_SoundOff = &off->game_object();
    build_sensitivity_row(m, kit::tf(body));
    build_quality_row(m, kit::tf(body));
    build_step_sideways_toggle(m.s, kit::tf(body), {-240, -210}, {160, -210}, {300, 70}, 30);
    build_accessibility(m.s, kit::tf(body), {0.5f, 0}, {-330, 80}, {300, 90}, 30, kit::tf(page));
    // The settings page and the controls page refer to each other, so both closures hold a Ref and
    // test it before use.
    eng::Ref<GameObject> settings(page);
    // The controls page hangs from the canvas root and not from the settings page; as a child it
    // would vanish when the settings are switched off. The action given here is its way back: it
    // shows the settings again.
    GameObject* controls = build_controls_page(m.s, m.root, palette::kMenuBackdrop, [settings] {
        if (!settings) return;
        settings->set_active(true);
        services::PageTweenIn(settings);  // a page opens with its tween, as the menu opens it
    });
    eng::Ref<GameObject> cref(controls);
    kit::ButtonStyle controls_style;
    controls_style.color = {0.28f, 0.3f, 0.35f, 0.95f};
    controls_style.highlight = true;
    controls_style.font_size = 30;
    kit::button(
        m.s, kit::tf(body), "Btn_Controls", {0.5f, 0.5f}, {0, 215}, {400, 70}, "Controls",
        [settings, cref] {
            // The settings go off before the controls come on, so the two pages and their focus
            // scopes are not active together.
            if (settings) settings->set_active(false);
            if (cref) cref->set_active(true);
        },
        controls_style);
    auto* back = named_button(m, kit::tf(body), "Btn_SetBack", {0.5f, 0}, {0, 80}, {300, 90},
                              "Back", click, kit::kActionColor);
    page_animation(page, body);
    // The sound switch has the first focus, and cancel presses Back, so leaving by pad or key
    // takes the same path as a click.
    auto* scope = page->add_component<eng::FocusScope>();
    scope->first = selectable(sound);
    scope->cancel = button_of(back);
    return page;
}

// One level button: its number (first child), padlock and star record.
GameObject* level_button(MenuRig& m, Transform* content, int level, Vec2 pos,
                         const eng::Ref<LevelSelectionHandler>& handler) {
    kit::ButtonStyle style;
    style.color = palette::kLocked;
    style.highlight = true;
    // Levels count from 1, both in the object's name and in the number passed to Select_Level. The
    // text stays empty because the number has its own label below.
    auto* b = kit::button(
        m.s, content, "Btn_Level" + std::to_string(level), {0, 0.5f}, pos, {220, 260}, "",
        [handler, level] {
            if (handler) handler->Select_Level(level);
        },
        style);
    // Keep this label ahead of the padlock and the stars: it is expected to be the first child,
    // and creation order decides that. Its text is left empty here.
    kit::label(m.s, kit::tf(b), "Number", {0.5f, 0.5f}, {0, 30}, {200, 120}, "", 80);
    auto* lock = kit::element(m.s, kit::tf(b), "Lock", {0.5f, 0.5f}, {0, -50}, {200, 50});
    kit::caption(m.s, kit::tf(lock), "Label", "LOCKED", 26)->color = {1, 1, 1, 0.7f};
    auto* stars = kit::element(m.s, kit::tf(b), "Stars", {0.5f, 0}, {0, 40}, {200, 50});
    const auto cells = kit::row(3, 56, {0, 0});
    // The stars are named Star1 to Star3 and start as faint white, at a quarter opacity, which is
    // how a star not yet earned looks.
    for (int i = 0; i < 3; ++i)
        kit::panel(m.s, kit::tf(stars), "Star" + std::to_string(i + 1), {0.5f, 0.5f},
                   cells[size_t(i)], {50, 50}, {1, 1, 1, 0.25f})
            ->get_component<eng::Image>()
            ->sprite = "star";
    return b;
}

GameObject* build_level_selection_page(MenuRig& m) {
    auto* page = kit::page(m.s, m.root, "LevelSelection", palette::kMenuBackdrop);
    // The handler is added before the buttons because each button's click needs a reference to it.
    auto* handler = page->add_component<LevelSelectionHandler>();
    handler->spr_Unlock = {"", palette::kOpen};
    handler->spr_Lock = {"", palette::kLocked};
    eng::Ref<LevelSelectionHandler> href(handler);
    kit::label(m.s, kit::tf(page), "Title", {0.5f, 1}, {0, -110}, {1200, 100}, "Select Level", 64);

    // The row: a masked viewport over a content strip as wide as its buttons.
    const int total = StaticVariables::mi_TotalLevels;
    // The pitch is the 220 of a button plus a gap of 40; the margin is kept free at both ends of
    // the strip.
    const float pitch = 260, margin = 40;
    auto* view =
        kit::element(m.s, kit::tf(page), "LevelScroll", {0.5f, 0.55f}, {0, 0}, {1700, 360});
    kit::image(view, {0, 0, 0, 0.25f}, true);
    view->add_component<eng::RectMask>();
    // The last button has no gap after it, so pitch - 220 comes off. For 15 levels the width is 80
    // + 3900 - 40 = 3940: the first button spans 40 to 260, the last 3680 to 3900, and 40 is left
    // over at the right.
    auto* content = kit::element(m.s, kit::tf(view), "Content", {0, 0.5f}, {0, 0},
                                 {margin * 2 + pitch * float(total) - (pitch - 220), 340});
    auto* crt = content->get_component<eng::RectTransform>();
    // With anchor and pivot both on the left, position 0 lines the strip's left edge up with the
    // viewport's, and scrolling right means a negative x.
    crt->pivot = {0, 0.5f};
    GameObject* focus_first = nullptr;
    // Capped at the number of buttons: with 20 levels unlocked out of 15, no button would match
    // below and the page would have no first focus.
    const int open = std::min(StaticVariables::mi_UnlockedLevels(), total);
    for (int level = 1; level <= total; ++level) {
        auto* b = level_button(m, kit::tf(content), level,
                               {margin + 110 + pitch * float(level - 1), 0}, href);
        // Focus starts on the highest unlocked level, the one most likely to be played next. With
        // nothing unlocked the lower bound of 1 picks the first button.
        if (level == std::max(open, 1)) focus_first = b;
    }
    auto* bar_go = kit::panel(m.s, kit::tf(page), "HorzBar", {0.5f, 0.55f}, {0, -220}, {1700, 24},
                              {0.2f, 0.2f, 0.24f, 1}, true);
    auto* handle =
        kit::panel(m.s, kit::tf(bar_go), "Handle", {0, 0}, {0, 0}, {0, 0}, kit::kActionColor);
    auto* hrt = handle->get_component<eng::RectTransform>();
    hrt->anchor_min = {0, 0};
    hrt->anchor_max = {0.2f, 1};
    hrt->size_delta = {0, 0};
    auto* bar = bar_go->add_component<eng::Scrollbar>();
    bar->handle_rect = hrt;
    // The handle's length is the share of the strip in view: the viewport's 1700 over the
    // content's width, about 0.43 for 15 levels.
    bar->set_size(1700.0f / crt->size_delta.x);
    auto* scroll = view->add_component<eng::ScrollRect>();
    scroll->content = crt;
    scroll->vertical = false;
    scroll->horizontal_scrollbar = bar;
    // The handler gets the strip and the bar as well, so that it can place the scroll itself.
    handler->_content = crt;
    handler->_horzBar = bar;

    auto* back = named_button(m, kit::tf(page), "Btn_LSBack", {0, 0}, {190, 90}, {280, 90}, "Back",
                              to_menu(m), kit::kButtonColor);
    kit::label(m.s, kit::tf(page), "Hint", {0.5f, 0}, {0, 90}, {1200, 50},
               "Wheel, drag or arrows to scroll", 26)
        ->color = {1, 1, 1, 0.5f};
    auto* scope = page->add_component<eng::FocusScope>();
    scope->first = selectable(focus_first);
    scope->reveal_first = false;  // the row's scroll is placed when the page opens
    scope->cancel = button_of(back);
    // Must be set before build_menu_scene ends, since that switches the page off through this
    // field.
    m.menu->mg_LvlSel = page;
    return page;
}

// A gun model from primitives: receiver, barrel, stock, grip and magazine; a scope on snipers.
GameObject* gun_model(MenuRig& m, int number, const GunEntry& g) {
    // The model hangs from the showcase, which the camera carries, so it stays in view while the
    // backdrop drifts. The parts are children of this root and turn with it.
    auto* root = m.s.create("ShowGun_" + std::to_string(number), m.stage);
    auto part = [&](const char* name, eng::Shape shape, Vec3 size, Vec3 at, Color c,
                    Vec3 euler = {0, 0, 0}) {
        auto* o = m.s.create(name, kit::tf(root));
        o->transform().set_local_position(at);
        o->transform().set_local_euler_angles(euler);
        auto* mr = o->add_component<eng::MeshRenderer>();
        mr->shape = shape;
        mr->size = size;
        mr->color = c;
    };
    // Positions and lengths along the barrel are mostly fractions of L, while widths and heights
    // are fixed, so a longer gun gets stretched and not scaled up.
    const float L = g.model_length * 1.6f;
    const Color body = g.model_color;
    // Half the body's brightness on each channel, with full opacity whatever the body's alpha is.
    const Color dark{body.r * 0.5f, body.g * 0.5f, body.b * 0.5f, 1};
    const Color metal{0.55f, 0.56f, 0.6f, 1};
    // The parts overlap slightly so that no gap shows. The receiver reaches 0.225 L each way from
    // the middle; the barrel starts at 0.215 L and the stock ends at -0.21 L.
    part("Receiver", eng::Shape::Box, {0.12f, 0.16f, L * 0.45f}, {0, 0, 0}, body);
    // A cylinder stands along y, so its length is the second size value, and a turn of 90 degrees
    // about x lays it along the gun.
    part("Barrel", eng::Shape::Cylinder, {0.045f, L * 0.45f, 0.045f}, {0, 0.03f, L * 0.44f}, metal,
         {90, 0, 0});
    part("Stock", eng::Shape::Box, {0.1f, 0.18f, L * 0.28f}, {0, -0.03f, -L * 0.35f}, dark);
    part("Grip", eng::Shape::Box, {0.08f, 0.2f, 0.08f}, {0, -0.16f, -L * 0.1f}, dark, {-15, 0, 0});
    // The number counts from 1, as in the catalogue loop of build_upgrade_page. A sniper gun gets
    // a scope and bipod in place of the magazine and handguard.
    if (IsSniperGun(number)) {
        part("Scope", eng::Shape::Cylinder, {0.07f, L * 0.3f, 0.07f}, {0, 0.15f, 0.02f}, dark,
             {90, 0, 0});
        part("Bipod", eng::Shape::Box, {0.2f, 0.02f, 0.02f}, {0, -0.09f, L * 0.3f}, metal);
    } else {
        part("Magazine", eng::Shape::Box, {0.07f, 0.24f, 0.1f}, {0, -0.18f, L * 0.1f}, dark,
             {12, 0, 0});
        part("Handguard", eng::Shape::Box, {0.1f, 0.1f, L * 0.22f}, {0, 0.01f, L * 0.3f}, dark);
    }
    root->add_component<RotateObject>()->RoteationSpeed = 40;
    // Each gun starts hidden: they all stand in the same spot, and the upgrade page decides which
    // one is seen.
    root->set_active(false);
    return root;
}

// The grenade and fire-bottle shop over the upgrade page.
GameObject* build_consumables(MenuRig& m, Transform* page, UpgradeManager* up) {
    // A child of the upgrade page, so it goes away with that page, yet it can be opened and closed
    // on its own.
    auto* shop = kit::page(m.s, page, "Consumables", palette::kMenuBackdrop);
    eng::Ref<UpgradeManager> uref(up);
    auto click = [uref](const std::string& n) {
        if (uref) uref->OnBtnClick(n);
    };
    kit::label(m.s, kit::tf(shop), "Title", {0.5f, 1}, {0, -110}, {1200, 100}, "Supplies", 64);
    // The names are sent to UpgradeManager as they are spelled here, so a change of spelling must
    // be made on both sides. The prices come from the manager's constants, which keeps the caption
    // and the charge on one source.
    struct Item {
        const char* name;
        const char* title;
        int price;
        Color color;
    } items[] = {
        {"Btn_BuyGrenede", "Grenade", UpgradeManager::GrenedePrice, {0.3f, 0.45f, 0.25f, 1}},
        {"Btn_BuyFireBottle",
         "Fire Bottle",
         UpgradeManager::FireBottlePrice,
         {0.7f, 0.35f, 0.15f, 1}}};
    const auto cells = kit::row(2, 560, {0, 40});
    eng::Text* counts[2] = {};
    GameObject* first = nullptr;
    // The card's index ties an item to its count label: 0 is the grenade, 1 the fire bottle.
    // Reordering the items means swapping the two assignments after the loop too.
    for (int i = 0; i < 2; ++i) {
        auto* card = kit::panel(m.s, kit::tf(shop), std::string(items[i].title) + "Card",
                                {0.5f, 0.5f}, cells[size_t(i)], {480, 480}, palette::kMenuPanel);
        kit::label(m.s, kit::tf(card), "Name", {0.5f, 1}, {0, -60}, {440, 70}, items[i].title, 44);
        auto* icon = kit::panel(m.s, kit::tf(card), "Icon", {0.5f, 0.5f}, {0, 50}, {130, 130},
                                items[i].color);
        icon->get_component<eng::Image>()->sprite = "circle";
        counts[i] =
            kit::label(m.s, kit::tf(card), "Count", {0.5f, 0.5f}, {0, -60}, {440, 60}, "", 34);
        auto* buy =
            named_button(m, kit::tf(card), items[i].name, {0.5f, 0}, {0, 80}, {360, 90},
                         "Buy  " + std::to_string(items[i].price), click, kit::kActionColor);
        if (!first) first = buy;
    }
    // The count labels are still empty; the manager writes the numbers into them.
    up->Text_GrenedeCount = counts[0];
    up->Text_FireBottleCount = counts[1];
    eng::Text* coins = nullptr;
    coin_badge(m, kit::tf(shop), {1, 1}, {-190, -60}, &coins);
    // This badge is separate from the one on the upgrade panel, so a purchase has two coin texts
    // to bring up to date.
    up->Text_ShopCoins = coins;
    auto* close = kit::button(m.s, kit::tf(shop), "Btn_CloseShop", {0, 0}, {190, 90}, {280, 90},
                              "Back", [uref] {
                                  if (uref) uref->Call_Consumables(false);
                              });
    auto* scope = shop->add_component<eng::FocusScope>();
    scope->first = selectable(first);
    scope->cancel = button_of(close);
    // Switched off last, once its parts and focus scope are in place. Call_Consumables opens it
    // from the Supplies button.
    shop->set_active(false);
    return shop;
}

// The figures, price and buttons of the gun on show.
void build_upgrade_panel(MenuRig& m, Transform* page, UpgradeManager* up) {
    eng::Ref<UpgradeManager> uref(up);
    // The buttons on this panel answer to UpgradeManager and not to the menu handler, so to_menu
    // is not used here.
    auto click = [uref](const std::string& n) {
        if (uref) uref->OnBtnClick(n);
    };
    auto* panel = kit::stretched(m.s, page, "UpgradePanel");
    // The panel is recorded first; build_upgrade_page reads it back from this field to give it the
    // opening tween.
    up->mg_UpgradePanel = panel;
    up->Text_GunName =
        kit::label(m.s, kit::tf(panel), "Text_GunName", {0.5f, 1}, {0, -90}, {1200, 100}, "", 64);
    up->Text_GunName->color = palette::kGold;
    eng::Text* coins = nullptr;
    coin_badge(m, kit::tf(panel), {1, 1}, {-190, -60}, &coins);
    up->Text_Coins = coins;

    // Figures on the right
    auto* stats = kit::panel(m.s, kit::tf(panel), "Stats", {1, 0.5f}, {-250, 60}, {420, 330},
                             palette::kMenuPanel);
    // The order is shared with the values array: 0 is the fire rate, 1 the range, 2 the reload. A
    // new row needs a larger panel as well as an entry in both.
    const char* titles[] = {"Fire Rate", "Range", "Reload"};
    eng::Text* values[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The rows sit at 100, 0 and -100 from the panel's middle. At 60 high they reach 130
        // either way, inside the 165 that half the panel gives.
        const float y = 100 - 100 * float(i);
        kit::label(m.s, kit::tf(stats), std::string(titles[i]) + "Title", {0.5f, 0.5f}, {-90, y},
                   {200, 60}, titles[i], 34)
            ->alignment = eng::Text::Alignment::MiddleLeft;
        values[i] = kit::label(m.s, kit::tf(stats), "Value" + std::to_string(i), {0.5f, 0.5f},
                               {110, y}, {170, 60}, "", 36);
        values[i]->alignment = eng::Text::Alignment::MiddleRight;
    }
    up->Text_FireRate = values[0];
    up->Text_Range = values[1];
    up->Text_ReloadTime = values[2];

    // Browsing
    up->mg_BtnPrev = named_button(m, kit::tf(panel), "Btn_PrevUpgrade", {0.5f, 0.55f}, {-400, 0},
                                  {120, 160}, "<", click, kit::kButtonColor, 80);
    up->mg_BtnNext = named_button(m, kit::tf(panel), "Btn_NextUpgrade", {0.5f, 0.55f}, {400, 0},
                                  {120, 160}, ">", click, kit::kButtonColor, 80);

    // The price: coins or videos
    auto* price = kit::panel(m.s, kit::tf(panel), "Price", {0.5f, 0}, {0, 300}, {520, 90},
                             palette::kMenuPanel);
    auto* coin =
        kit::panel(m.s, kit::tf(price), "CoinIcon", {0, 0.5f}, {60, 0}, {56, 56}, palette::kGold);
    coin->get_component<eng::Image>()->sprite = "circle";
    // Placed at the same point as the coin, since a price is either in coins or in videos. The
    // manager holds both icons and has to show just one.
    auto* video = kit::panel(m.s, kit::tf(price), "VideoIcon", {0, 0.5f}, {60, 0}, {70, 52},
                             {0.85f, 0.15f, 0.15f, 1});
    kit::caption(m.s, kit::tf(video), "Play", "AD", 26);
    up->_gCoin = coin;
    up->_gVideo = video;
    up->Text_GunCost =
        kit::label(m.s, kit::tf(price), "Text_GunCost", {0.5f, 0.5f}, {40, 0}, {360, 80}, "", 44);
    auto* watch = kit::label(m.s, kit::tf(panel), "WatchCaption", {0.5f, 0}, {0, 380}, {900, 50},
                             "Watch videos to unlock this gun", 28);
    // The manager keeps the caption's object and not its text: the wording is fixed, and only
    // whether it is seen changes.
    up->gWatchTxt = &watch->game_object();

    up->mg_BtnBuy = named_button(m, kit::tf(panel), "Btn_Buy", {0.5f, 0}, {-230, 170}, {380, 110},
                                 "UNLOCK", click, {0.2f, 0.5f, 0.75f, 1}, 44);
    up->mg_BtnYoutube = named_button(m, kit::tf(panel), "Btn_Youtube", {0, 0}, {400, 90}, {160, 70},
                                     "Channel", click, kit::kButtonColor, 24);
    // The main page has a button of the same name, but that one reports to the menu handler and
    // this one to UpgradeManager, so the two clicks do not mix.
    up->mg_BtnPlay = named_button(m, kit::tf(panel), "Btn_Play", {0.5f, 0}, {230, 170}, {380, 110},
                                  "PLAY", click, kit::kActionColor, 52);
    auto* back = named_button(m, kit::tf(panel), "Btn_Back", {0, 0}, {190, 90}, {280, 90}, "Back",
                              click, kit::kButtonColor);
    kit::button(m.s, kit::tf(panel), "Btn_Shop", {1, 0}, {-190, 90}, {280, 90}, "Supplies", [uref] {
        if (uref) uref->Call_Consumables(true);
    });

    auto* warn = kit::panel(m.s, kit::tf(panel), "WarnPanel", {0.5f, 1}, {0, -190}, {1000, 60},
                            {0.6f, 0.15f, 0.1f, 0.9f});
    up->Text_Warnmsg = kit::caption(m.s, kit::tf(warn), "Text_Warnmsg", "", 30);
    // Hidden until there is something to say. The manager is given the panel and the text inside
    // it separately, to fill the one and show the other.
    warn->set_active(false);
    up->mg_WarnPanel = warn;

    auto* scope = panel->add_component<eng::FocusScope>();
    // The focus starts on Play through the field just set, so the button must be made before this
    // scope.
    scope->first = selectable(up->mg_BtnPlay.get());
    scope->cancel = button_of(back);
}

GameObject* build_upgrade_page(MenuRig& m) {
    auto* page = kit::page(m.s, m.root, "Upgrade");
    page->set_active(false);  // the page's controller wakes when the page first opens
    auto* up = page->add_component<UpgradeManager>();
    const auto& guns = gun_catalogue();
    // Every list gets one entry per gun in the same pass, so index n - 1 means the same gun in all
    // of them: gun 1 has its name, figures, price, video count and model at index 0. A new figure
    // belongs in this loop, or the lists drift apart.
    for (int n = 1; n <= int(guns.size()); ++n) {
        const GunEntry& g = guns[size_t(n - 1)];
        up->ms_GunNames.push_back(g.name);
        up->mf_FireRate.push_back(g.fire_rate);
        up->mf_Range.push_back(g.range);
        up->mf_ReloadTime.push_back(g.reload);
        up->mi_GunCost.push_back(g.price);
        up->WatchVideoCount.push_back(g.videos);
        up->mg_Guns.emplace_back(gun_model(m, n, g));
    }
    // The lists are filled and the panel is built while the page is inactive, so the controller
    // finds its fields set when it wakes.
    build_upgrade_panel(m, kit::tf(page), up);
    up->mg_Consumables = build_consumables(m, kit::tf(page), up);
    // Only the main panel gets the tween; the supplies shop is its sibling and is not scaled with
    // it.
    auto* body = up->mg_UpgradePanel.get();
    page_animation(page, body);
    m.menu->mg_Upgrade = page;
    return page;
}

// The watch-to-unlock offer, hidden until the ad runner opens it.
void build_watch_to_unlock(MenuRig& m) {
    // The component sits on the holder, which stays active, and only the panel below is switched
    // off. The pop-up can thus be hidden without making its own controller inactive.
    auto* holder = kit::stretched(m.s, m.root, "WatchToUnlock");
    auto* pop = holder->add_component<WatchToUnlockPopUp>();
    auto* panel = kit::page(m.s, kit::tf(holder), "PopUp", {0, 0, 0, 0.6f});
    // Set 200 below the middle, which leaves the space above free for the showcase item.
    auto* offer = kit::panel(m.s, kit::tf(panel), "Offer", {0.5f, 0.5f}, {0, -200}, {900, 300},
                             palette::kMenuPanel);
    kit::label(m.s, kit::tf(offer), "Title", {0.5f, 1}, {0, -50}, {800, 60},
               "Watch one video to unlock", 38);
    eng::Ref<WatchToUnlockPopUp> pref(pop);
    auto* watch = kit::button(m.s, kit::tf(offer), "Btn_Watch", {0.5f, 0}, {-170, 80}, {300, 90},
                              "Watch", [pref] {
                                  if (pref) pref->WatchToUnlockBtnClick();
                              });
    auto* no = kit::button(m.s, kit::tf(offer), "Btn_NoThanks", {0.5f, 0}, {170, 80}, {300, 90},
                           "No Thanks", [pref] {
                               if (pref) pref->Close();
                           });
    // The same place and size as the offer, because it takes the offer's place once the gift is
    // unlocked. Neither is hidden here; the component holds both and chooses.
    auto* done = kit::panel(m.s, kit::tf(panel), "Congratulations", {0.5f, 0.5f}, {0, -200},
                            {900, 300}, palette::kMenuPanel);
    kit::label(m.s, kit::tf(done), "Title", {0.5f, 1}, {0, -50}, {800, 60}, "Unlocked!", 44)
        ->color = palette::kGold;
    kit::button(m.s, kit::tf(done), "Btn_Continue", {0.5f, 0}, {0, 80}, {300, 90}, "Continue",
                [pref] {
                    if (pref) pref->ContinueBtnClick();
                });
    pop->PopUp = panel;
    pop->WatchTounlockPop = offer;
    pop->CongratulationsPop = done;
    pop->NoThanksBtn = no;
    // Showcase items: helmet, armour and boots in primitives, above the offer.
    const Color colors[] = {
        {0.3f, 0.4f, 0.25f, 1}, {0.25f, 0.3f, 0.35f, 1}, {0.35f, 0.25f, 0.15f, 1}};
    const eng::Shape shapes[] = {eng::Shape::Sphere, eng::Shape::Box, eng::Shape::Capsule};
    // All three items stand at one spot on the showcase and start hidden, so they are meant to be
    // shown one at a time.
    for (int i = 0; i < 3; ++i) {
        auto* item = m.s.create("ShowItem_" + std::to_string(i + 1), m.stage);
        item->transform().set_local_position({0, 0.25f, 0});
        auto* mr = item->add_component<eng::MeshRenderer>();
        mr->shape = shapes[i];
        mr->size = {0.5f, 0.5f, 0.5f};
        mr->color = colors[i];
        item->add_component<RotateObject>()->RoteationSpeed = 40;
        item->set_active(false);
        pop->AllUpgrades.emplace_back(item);
        // The number counts from 1 while the list position counts from 0: the item at position 0
        // carries number 1, the last one 3. Both lists must grow together.
        pop->UnlockUpgradeIndexs.push_back(i + 1);
    }
    auto* scope = panel->add_component<eng::FocusScope>();
    // The scope is on the panel and not on the holder, which is always active, so it is in force
    // only while the pop-up is open.
    scope->first = selectable(watch);
    scope->cancel = button_of(no);
    panel->set_active(false);
}

}  // namespace

// Order matters here: the camera comes before the showcase it carries, the canvas before its
// handler, and all of them before the rig that the page builders use. The pages are hidden only at
// the end, once everything that refers to them is connected.
void build_menu_scene(eng::Scene& s) {
    s.sky_color = {0.1f, 0.13f, 0.17f, 1};
    auto* cam = kit::main_camera(s);
    // This position holds only if the backdrop cannot be built; otherwise the drift moves the
    // camera at once.
    cam->transform().set_position({0, 0.35f, -2.2f});
    // The level's surroundings drift behind the pages; the showcase rides in front of the camera.
    build_menu_backdrop(s, *cam);
    auto* stage = s.create("Showcase", &cam->transform());
    // Local to the camera, so the models keep their place 2.2 in front of it however it sways.
    stage->transform().set_local_position({0, 0.07f, 2.2f});

    auto* canvas = kit::canvas(s, "MenuCanvas", true);
    auto* menu = canvas->add_component<MenuHandler>();
    // The rig is on the stack and gone after this function, so the click closures copy what they
    // need and must not capture the rig itself.
    MenuRig m{s, &canvas->transform(), &stage->transform(), menu};

    GameObject* main_page = build_main_page(m);
    GameObject* settings = build_settings_page(m);
    // The handler gets the pages by position: 0 is the main page, 1 the settings. The level and
    // upgrade pages have fields of their own.
    menu->mg_UIObjs = {main_page, settings};
    build_level_selection_page(m);
    build_upgrade_page(m);
    build_watch_to_unlock(m);
    build_reward_pages(s, m.root);
    // Depends on the name build_main_page gives its body; if the child is not found, null is
    // passed instead of its transform.
    build_rate_share_pages(
        s, m.root,
        main_page->find_child("Body") ? &main_page->find_child("Body")->transform() : nullptr);

    // The controller's start opens the first page; every page starts hidden.
    main_page->set_active(false);
    settings->set_active(false);
    // The upgrade page and the watch-to-unlock panel are not in this list because their builders
    // have already switched them off.
    menu->mg_LvlSel->set_active(false);
}

}  // namespace game
