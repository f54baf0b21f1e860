/*
 * Builds the in-game HUD in code: one canvas that carries the managers, and under it the aim
 * marks, status readouts, controls, minimap and the pages for revive, level end, pause and help.
 * The helpers create the parts and write what is needed later into PlayAreaManager, into the
 * HudRig handed back to the caller, or into HudPresentation. Buttons reach PlayAreaManager through
 * HudCall, so a click that comes after the HUD is destroyed does nothing. The order of the calls
 * matters twice: later siblings draw over earlier ones, and the medkit button needs the play area
 * to exist.
 */
#include "game/hud/HudPrefab.h"

#include <string>

#include "engine/input/input_log.h"
#include "engine/input/touch_controls.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/event.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"
#include "game/hud/AccessibilityPage.h"
#include "game/hud/Captions.h"
#include "game/hud/CombatFeedback.h"
#include "game/hud/HudPresentation.h"
#include "game/hud/LookSpeed.h"
#include "game/hud/Minimap.h"
#include "game/hud/PlayAreaManager.h"
#include "game/menus/ControlsPage.h"
#include "game/player/PlayerPrefab.h"
#include "game/scenes/CanvasKit.h"
#include "game/ui/ColourVision.h"
#include "game/ui/PageAnimHandler.h"
#include "game/weapons/Crosshair.h"
#include "game/weapons/CrosshairManager.h"
#include "game/weapons/EnemyHealthBar.h"
#include "game/weapons/MedKitManager.h"
#include "game/weapons/VulcanHeatIndicator.h"

namespace game {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Scene;
using eng::Transform;
using eng::Vec2;

// Turns a HUD entry into a click listener that is skipped once the HUD is gone.
struct HudCall {
    eng::Ref<PlayAreaManager> hud;
    template <class F>
    std::function<void()> operator()(F fn) const {
        // The closure takes its own copies of the reference and fn, because the HudCall itself is
        // a local of build_hud and is gone before a click arrives.
        return [h = hud, fn] {
            if (h) fn(*h);
        };
    }
    // Passes a string on to OnBtnClick, which has to know that exact text; the button's object
    // name is a separate argument at each call, so changing one does not change the other.
    std::function<void()> click(const std::string& name) const {
        return (*this)([name](PlayAreaManager& h) { h.OnBtnClick(name); });
    }
};

// Keys and a gamepad answer the page: the focus starts on `first`. The back keys are left to
// the level (Backspace asks whether to quit, Escape pauses), so no page takes them.
void hud_focus(GameObject* page, GameObject* first) {
    auto* scope = page->add_component<eng::FocusScope>();
    // With no first element the scope is still added, just without a starting focus.
    if (first) scope->first = first->get_component<eng::Selectable>();
}

// A fire control: pressing it fires, dragging on it aims (the rig's second pad).
GameObject* hud_fire_control(Scene& s, Transform* parent, const std::string& name, Vec2 anchor,
                             Vec2 pos, float diameter, eng::Ref<PlayAreaManager> hud) {
    GameObject* o = kit::panel(s, parent, name, anchor, pos, {diameter, diameter},
                               Color{0.8f, 0.15f, 0.1f, 0.55f}, true);
    auto* ev = o->add_component<eng::PointerEvents>();
    // Press and release travel as a true and a false to FireControlPressed; without the second the
    // HUD would go on seeing the control as held.
    ev->down.add_listener([hud](const eng::PointerEvent&) {
        if (hud) hud->FireControlPressed(true);
    });
    ev->up.add_listener([hud](const eng::PointerEvent&) {
        if (hud) hud->FireControlPressed(false);
    });
    // The same sensitivity as the look pad has, so a drag of the same length gives the same input
    // while firing.
    o->add_component<eng::TouchPad>()->sensitivity = 0.1f;
    o->add_component<eng::Joystick>();
    kit::caption(s, &o->transform(), "Caption", "Fire", diameter > 160 ? 36 : 28);
    return o;
}

// Crosshair, enemy health bar and scope; they stay visible during the automatic run.
void hud_add_aim_marks(Scene& s, GameObject* canvas, PlayAreaManager& hud) {
    // These go straight on the canvas, not in PlayArea, so hiding the play area leaves them on
    // screen.
    Transform* root = &canvas->transform();
    GameObject* crossObj = kit::element(s, root, "Crosshair", {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* cross = crossObj->add_component<Crosshair>();
    cross->CrosshairName = "Default";
    cross->Is_NeedSpread = true;
    // Up, down, right, left. Each bar is 14 long and centred 15 from the middle, so it covers 8 to
    // 22 and leaves the aim point open; its direction is stored with it for the spread.
    const Vec2 dirs[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (int i = 0; i < 4; ++i) {
        Vec2 sz = dirs[i].x != 0 ? Vec2{14, 3} : Vec2{3, 14};
        GameObject* part = kit::element(s, &crossObj->transform(), "Part" + std::to_string(i),
                                        {0.5f, 0.5f}, dirs[i] * 15.0f, sz);
        cross->parts.push_back(CrosshairPart{kit::image(part, Color{1, 1, 1, 1}, false), dirs[i]});
    }
    canvas->add_component<CrosshairManager>()->crosshairs.emplace_back(cross);

    // Hit markers, damage arrows, blood, bars over hurt soldiers, the kill feed, the heartbeat.
    kit::stretched(s, root, "CombatFeedback")->add_component<CombatFeedback>();
    // Gets no child element here, because CombatFeedback draws the caption lines in the labels of
    // its kill feed.
    canvas->add_component<Captions>();

    GameObject* barObj = kit::element(s, root, "EnemyHealthBar", {0.5f, 1}, {0, -130}, {300, 18});
    auto* bar = barObj->add_component<EnemyHealthBar>();
    // Made before the fill, so it draws behind it; 304 by 22 shows a rim of 2 around 300 by 18.
    GameObject* barBG =
        kit::element(s, &barObj->transform(), "BG", {0.5f, 0.5f}, {0, 0}, {304, 22});
    bar->HealthBarBG = kit::image(barBG, Color{0, 0, 0, 0.6f}, false);
    bar->HealthBarBG->set_enabled(false);
    GameObject* barFill =
        kit::element(s, &barObj->transform(), "Fill", {0.5f, 0.5f}, {0, 0}, {300, 18});
    bar->HealthBar = kit::fill_image(barFill, Color{0.85f, 0.1f, 0.1f, 1}, true, 0);
    tint(bar->HealthBar.get(), Swatch::EnemyHealth);

    GameObject* scope = kit::page(s, root, "SniperScope", Color{0, 0, 0, 0.35f});
    // With the raycast off, the scope cannot take the pointer from what lies beneath it.
    scope->get_component<eng::Image>()->raycast_target = false;
    scope->set_active(false);
    hud.SniperScope = scope;
}

// Health, targets and the timer label.
void hud_add_status(Scene& s, Transform* root, PlayAreaManager& hud, HudRig& rig,
                    HudPresentation* show) {
    GameObject* hpBack =
        kit::panel(s, root, "HealthBarBG", {0, 1}, {210, -50}, {320, 26}, Color{0, 0, 0, 0.5f});
    // 316 by 22 inside 320 by 26 leaves a dark rim of 2, and the horizontal fill type below lets
    // the bar shorten by its fill amount instead of its size.
    GameObject* hpFill =
        kit::element(s, &hpBack->transform(), "HealthBar", {0.5f, 0.5f}, {0, 0}, {316, 22});
    hud.HealthBar = kit::image(hpFill, Color{0.2f, 0.85f, 0.25f, 1}, false);
    tint(hud.HealthBar.get(), Swatch::PlayerHealth);
    hud.HealthBar->type = eng::Image::Type::Filled;
    hud.HealthBar->fill_method = eng::Image::FillMethod::Horizontal;
    hud.Text_Health =
        kit::label(s, root, "Text_Health", {0, 1}, {210, -88}, {320, 40}, "Health 100%", 32);
    // The counter and the timer sit on a dark band, readable over a bright sky. The band and
    // the health bar stay apart at the largest HUD size too.
    kit::panel(s, root, "StatusBand", {0.5f, 1}, {0, -62}, {520, 110}, Color{0, 0, 0, 0.35f});
    // The caption spans -245 to -95 and the counter -80 to 250, so they stay 15 apart and inside
    // the band, which reaches from -260 to 260.
    eng::Text* caption = kit::label(s, root, "Text_TargetsCaption", {0.5f, 1}, {-170, -38},
                                    {150, 46}, "Targets", 30);
    caption->color = {1, 1, 1, 0.75f};
    hud.Text_Totaltargets =
        kit::label(s, root, "Text_Totaltargets", {0.5f, 1}, {85, -38}, {330, 46}, "0 / 0", 38);
    rig.timer_label = &kit::label(s, root, "Text_Time", {0.5f, 1}, {0, -86}, {240, 42}, "00:00", 34)
                           ->game_object();
    if (show) {
        show->TargetsText = hud.Text_Totaltargets;
        show->TargetsCaption = caption;
    }
}

// Sticks, pads and buttons; hidden during the automatic run.
void hud_add_controls(Scene& s, Transform* root, PlayAreaManager& hud, HudRig& rig,
                      const HudCall& call, HudPresentation* show) {
    // Parent of the controls that follow, so one switch of this object hides or shows them
    // together.
    GameObject* play = kit::stretched(s, root, "PlayArea");
    hud.mg_PlayArea = play;
    Transform* pa = &play->transform();

    // Centred at three quarters of the width and 960 wide, it covers the right half of a 1920
    // canvas. The tint of 0.01 is all but invisible, and the pad comes first so that the buttons
    // made after it lie on top of it.
    GameObject* lookPad = kit::panel(s, pa, "TouchPad", {0.75f, 0.5f}, {0, 0}, {960, 1080},
                                     Color{1, 1, 1, 0.01f}, true);
    lookPad->add_component<eng::TouchPad>()->sensitivity = 0.1f;
    hud.TouchPad = lookPad;
    rig.look_pad = lookPad;

    GameObject* moveStick = kit::panel(s, pa, "JoyStick_Movement", {0, 0}, {260, 260}, {340, 340},
                                       Color{1, 1, 1, 0.2f}, true);
    moveStick->add_component<eng::Joystick>();
    hud.JoyStick_Movement = moveStick;
    rig.move_stick = moveStick;

    GameObject* fire = hud_fire_control(s, pa, "JoyStick_Fire", {1, 0}, {-260, 260}, 220, call.hud);
    hud.JoyStick_Fire = fire;
    rig.fire_control = fire;
    // Above the movement stick: the stick ends at 260 + 170 = 430 and this control starts at 515 -
    // 65 = 450, a gap of 20.
    hud.JoyStick_Fire2 =
        hud_fire_control(s, pa, "JoyStick_Fire2", {0, 0}, {360, 515}, 130, call.hud);

    // A child of the fire control, so it is hidden and moved with it; 250 around 220 puts its edge
    // 15 outside.
    GameObject* ring =
        kit::element(s, &fire->transform(), "FireRelaodRing", {0.5f, 0.5f}, {0, 0}, {250, 250});
    kit::fill_image(ring, Color{1, 1, 1, 0.7f}, false, 0);
    hud.FireRelaodRing = ring;

    const Vec2 small{150, 110};
    // Reload, grenade and bottle form one column at 140, 260 and 380; 120 apart and 110 high, they
    // keep 10 between them.
    hud.Btn_Reload = kit::button(s, pa, "Btn_Reload", {1, 0}, {-520, 140}, small, "Reload",
                                 call([](PlayAreaManager& h) { h.Btn_ReloadCall(0); }));
    hud.Btn_Grenade = kit::button(s, pa, "Btn_Grenade", {1, 0}, {-520, 260}, small, "Grenade",
                                  call([](PlayAreaManager& h) { h.Btn_GrenadeCall(); }));
    hud.Btn_FireBottle = kit::button(s, pa, "Btn_FireBottle", {1, 0}, {-520, 380}, small, "Bottle",
                                     call([](PlayAreaManager& h) { h.Btn_FireBotttleCall(); }));
    // The zoom sits in the inner column, so the corner's controls stay low enough for the
    // kill feed above them at the largest HUD size.
    hud.Btn_Sniper = kit::button(s, pa, "Btn_Sniper", {1, 0}, {-760, 380}, {140, 90}, "Scope",
                                 call([](PlayAreaManager& h) { h.Btn_SniperCall(); }));
    // Same place and size as the scope button, so the two must not be shown together or one would
    // cover the other.
    hud.Btn_AssaultZoom = kit::button(s, pa, "Btn_AssaultZoom", {1, 0}, {-760, 380}, {140, 90},
                                      "Zoom", call([](PlayAreaManager& h) { h.Btn_Zoom(); }));
    hud.Btn_Bazooka =
        kit::button(s, pa, "Btn_Bazooka", {1, 0}, {-400, 640}, small, "Bazooka", [] {});
    hud.Btn_Bazooka->set_active(false);
    // Its word is a label of its own, lower than the middle, to leave room for the icon; hence the
    // empty caption here.
    GameObject* getup = kit::button(s, pa, "Btn_Getup", {1, 0}, {-760, 140}, small, "",
                                    call([](PlayAreaManager& h) { h.Btn_Getup(); }));
    // The icon (the first child, which the HUD turns) is an arrow head over the button's word.
    GameObject* icon =
        kit::element(s, &getup->transform(), "Icon", {0.5f, 0.5f}, {0, 18}, {40, 20});
    GameObject* head = kit::panel(s, &icon->transform(), "Head", {0.5f, 0.5f}, {0, 0}, {18, 18},
                                  Color{1, 1, 1, 0.9f});
    head->transform().set_local_euler_angles({0, 0, 45});
    kit::label(s, &getup->transform(), "Text_Getup", {0.5f, 0.5f}, {0, -20}, {126, 40}, "Crouch",
               24);
    icon->transform().set_local_euler_angles({0, 0, 180});
    hud.mg_BtnGetup = getup;
    GameObject* pause_button = kit::button(s, pa, "Btn_Pause", {1, 1}, {-70, -60}, {90, 80}, "II",
                                           call([](PlayAreaManager& h) { h.Call_Pause(true); }));
    // With mouse and keys the sticks and pads are not drawn and the buttons name their keys.
    if (show) {
        for (GameObject* w : {lookPad, moveStick, fire, hud.JoyStick_Fire2.get()})
            show->AddTouchWidget(w);
        // The last argument names the action, not the button: the scope and zoom buttons share
        // Zoom, and the button captioned Bottle asks for FireBottle.
        show->AddActionHint(s, hud.Btn_Reload.get(), "Reload");
        show->AddActionHint(s, hud.Btn_Grenade.get(), "Grenade");
        show->AddActionHint(s, hud.Btn_FireBottle.get(), "FireBottle");
        show->AddActionHint(s, hud.Btn_Sniper.get(), "Zoom");
        show->AddActionHint(s, hud.Btn_AssaultZoom.get(), "Zoom");
        show->AddActionHint(s, getup, "Crouch");
        show->AddActionHint(s, pause_button, "Pause");
    }
    // The rounds left in the magazine, over the fire control.
    hud.Text_Ammo = kit::label(s, pa, "Text_Ammo", {1, 0}, {-260, 415}, {220, 50}, "", 32);
    rig.grenade_label = &kit::label(s, &hud.Btn_Grenade->transform(), "Text_Grenade", {1, 1},
                                    {-10, -10}, {40, 30}, "0", 22)
                             ->game_object();
    rig.fire_bottle_label = &kit::label(s, &hud.Btn_FireBottle->transform(), "Text_FireBottle",
                                        {1, 1}, {-10, -10}, {40, 30}, "0", 22)
                                 ->game_object();
}

// The medkit button with its count (key H on the desktop), and the mounted gun's heat gauge,
// shown while the player mans one.
void hud_add_medkit_and_heat(Scene& s, GameObject* canvas, Transform* pa, HudPresentation* show) {
    auto* kits = canvas->add_component<MedKitManager>();
    // Fills the place in the inner column between the crouch button at 140 and the scope button at
    // 380: it spans 205 to 315, while they end at 195 and begin at 335.
    GameObject* btn =
        kit::button(s, pa, "Btn_MedKit", {1, 0}, {-760, 260}, {150, 110}, "Medkit", [] {
            // Looks the manager up at the click instead of capturing it, so a click without a
            // manager does nothing.
            if (auto* k = MedKitManager::myScript.get()) k->CheckMedKit();
        });
    kits->Text_MedKitCount =
        kit::label(s, &btn->transform(), "Text_MedKitCount", {1, 1}, {-10, -10}, {40, 30}, "0", 22);
    if (show) show->AddActionHint(s, btn, "MedKit");

    // On the canvas and not on the gauge, so hiding the gauge leaves the indicator's own object
    // active.
    auto* heat = canvas->add_component<VulcanHeatIndicator>();
    GameObject* gauge = kit::panel(s, &canvas->transform(), "VulcanHeat", {0.5f, 0}, {0, 190},
                                   {380, 30}, Color{0, 0, 0, 0.55f});
    GameObject* fill =
        kit::element(s, &gauge->transform(), "Fill", {0.5f, 0.5f}, {0, 0}, {372, 22});
    heat->Fill = kit::fill_image(fill, swatch(Swatch::HeatCool), true, 0);
    heat->Label =
        kit::label(s, &gauge->transform(), "Text_Heat", {0.5f, 1}, {0, 22}, {380, 34}, "HEAT", 26);
    heat->Panel = gauge;
    gauge->set_active(false);
}

GameObject* hud_add_revive_page(Scene& s, Transform* root, PlayAreaManager& hud,
                                const HudCall& call) {
    GameObject* revive = kit::page(s, root, "mg_Revive", Color{0, 0, 0, 0.6f});
    Transform* rt = &revive->transform();
    kit::label(s, rt, "Title", {0.5f, 0.5f}, {0, 200}, {800, 60}, "Continue?", 48);
    GameObject* fillObj = kit::element(s, rt, "im_ReviveFill", {0.5f, 0.5f}, {0, 40}, {200, 200});
    hud.im_ReviveFill = kit::image(fillObj, Color{1, 0.8f, 0.2f, 1}, false);
    hud.im_ReviveFill->type = eng::Image::Type::Filled;
    GameObject* watch =
        kit::button(s, rt, "Btn_WatchVideotoResume", {0.5f, 0.5f}, {0, -150}, {360, 90},
                    "Watch video to resume", call.click("Btn_WatchVideotoResume"));
    kit::button(s, rt, "Btn_NoThanks", {0.5f, 0.5f}, {0, -260}, {260, 70}, "No thanks",
                call([](PlayAreaManager& h) { h.Call_LF(); }));
    hud_focus(revive, watch);
    return revive;
}

GameObject* hud_add_level_complete_page(Scene& s, Transform* root, PlayAreaManager& hud,
                                        const HudCall& call) {
    GameObject* lc = kit::page(s, root, "Obj_LC", Color{0.05f, 0.1f, 0.05f, 0.85f});
    Transform* lct = &lc->transform();
    kit::label(s, lct, "Title", {0.5f, 0.5f}, {0, 300}, {800, 70}, "Level Complete", 56);
    // Each statistic: its counter on the right, its caption on the left.
    struct Line {
        // A reference to the HUD's own member, so assigning lines[i].value below fills
        // hud.Text_TotalKills and the others directly.
        eng::Ref<eng::Text>& value;
        const char *name, *caption_name, *caption;
    };
    const Line lines[] = {{hud.Text_TotalKills, "Text_TotalKills", "KillsCaption", "Targets"},
                          {hud.Text_HeadShots, "Text_HeadShots", "HeadCaption", "Head shots"},
                          {hud.Text_lvlReward, "Text_lvlReward", "RewardCaption", "Level reward"},
                          {hud.Text_TotalRewards, "Text_TotalRewards", "TotalCaption", "Total"}};
    // Counts in the middle column, the coins each line adds in the right one; the total adds up.
    for (size_t i = 0; i < 4; ++i) {
        // The first two lines are counts in the column around 40, the last two are coins around
        // 260. Rows start at 160 and step down by 60: 160, 100, 40 and -20.
        const bool count = i < 2;
        lines[i].value = kit::label(s, lct, lines[i].name, {0.5f, 0.5f},
                                    {count ? 40.0f : 260.0f, 160 - 60 * float(i)},
                                    {count ? 160.0f : 240.0f, 44}, " 0");
    }
    for (size_t i = 0; i < 4; ++i)
        kit::label(s, lct, lines[i].caption_name, {0.5f, 0.5f}, {-240, 160 - 60 * float(i)},
                   {260, 44}, lines[i].caption);
    // These two sit on the rows of the first two lines, 160 and 100; the numbers are written out,
    // so a change of the row formula above has to be repeated here.
    hud.Text_TargetsCoins =
        kit::label(s, lct, "Text_TargetsCoins", {0.5f, 0.5f}, {260, 160}, {240, 44}, "", 28);
    hud.Text_HeadShotsCoins =
        kit::label(s, lct, "Text_HeadShotsCoins", {0.5f, 0.5f}, {260, 100}, {240, 44}, "", 28);
    // Between the reward row, which ends at 18, and the total row, which begins at 2.
    kit::panel(s, lct, "TotalRule", {0.5f, 0.5f}, {0, 10}, {760, 3}, Color{1, 1, 1, 0.5f});
    kit::button(s, lct, "Btn_DoubleRew", {0.5f, 0.5f}, {0, -140}, {360, 80}, "Double reward",
                call([](PlayAreaManager& h) { h.Call_DoubleRew(); }));
    GameObject* next = kit::button(s, lct, "Btn_Next", {0.5f, 0.5f}, {150, -260}, {240, 80}, "Next",
                                   call.click("Btn_Next"));
    kit::button(s, lct, "Btn_Home", {0.5f, 0.5f}, {-150, -260}, {240, 80}, "Home",
                call.click("Btn_Home"));
    lc->add_component<PageAnimHandler>();
    // The focus starts on Next, so confirming at once goes on rather than home.
    hud_focus(lc, next);
    return lc;
}

GameObject* hud_add_level_fail_page(Scene& s, Transform* root, PlayAreaManager& hud,
                                    const HudCall& call) {
    GameObject* lf = kit::page(s, root, "Obj_LF", Color{0.15f, 0.03f, 0.03f, 0.85f});
    Transform* lft = &lf->transform();
    kit::label(s, lft, "Title", {0.5f, 0.5f}, {0, 300}, {800, 70}, "Level Failed", 56);
    hud.Text_LFReason =
        kit::label(s, lft, "Text_LFReason", {0.5f, 0.5f}, {0, 200}, {800, 60}, "", 40);
    kit::button(s, lft, "Btn_SkipLevel", {0.5f, 0.5f}, {0, 40}, {360, 80}, "Skip level",
                call([](PlayAreaManager& h) { h.Call_SkipLevel(); }));
    GameObject* retry = kit::button(s, lft, "Btn_LFRetry", {0.5f, 0.5f}, {150, -120}, {240, 80},
                                    "Retry", call.click("Btn_LFRetry"));
    kit::button(s, lft, "Btn_Home", {0.5f, 0.5f}, {-150, -120}, {240, 80}, "Home",
                call.click("Btn_Home"));
    kit::button(s, lft, "Btn_MG", {0.5f, 0.5f}, {0, -240}, {240, 70}, "More games",
                call.click("Btn_MG"));
    lf->add_component<PageAnimHandler>();
    hud_focus(lf, retry);
    return lf;
}

GameObject* hud_add_pause_page(Scene& s, Transform* root, PlayAreaManager& hud, const HudCall& call,
                               HudPresentation* show) {
    GameObject* pause = kit::page(s, root, "mg_Pause", Color{0, 0, 0, 0.8f});
    Transform* pt = &pause->transform();
    kit::label(s, pt, "Title", {0.5f, 0.5f}, {0, 300}, {500, 70}, "Paused", 56);
    // A clear gap between the buttons: the pointer must never find two under it. Lighter than
    // the HUD's buttons, which would melt into the dark backdrop.
    kit::ButtonStyle on_dark;
    on_dark.color = {0.28f, 0.3f, 0.35f, 0.95f};
    on_dark.highlight = true;
    // Buttons stand 120 apart at 170, 50 and -70; 80 high, they leave the gap of 40.
    GameObject* resume =
        kit::button(s, pt, "Btn_Resume", {0.5f, 0.5f}, {0, 170}, {300, 80}, "Resume",
                    call([](PlayAreaManager& h) { h.Call_Pause(false); }), on_dark);
    kit::button(s, pt, "Btn_PauseRetry", {0.5f, 0.5f}, {0, 50}, {300, 80}, "Retry",
                call.click("Btn_PauseRetry"), on_dark);
    kit::button(s, pt, "Btn_Home", {0.5f, 0.5f}, {0, -70}, {300, 80}, "Home",
                call.click("Btn_Home"), on_dark);
    kit::label(s, pt, "SensitivityCaption", {0.5f, 0.5f}, {0, -175}, {500, 40}, "Look speed", 30);
    GameObject* sliderObj = kit::panel(s, pt, "mslider_Sensitivity", {0.5f, 0.5f}, {0, -240},
                                       {500, 24}, Color{0.35f, 0.36f, 0.4f, 1}, true);
    // The fill runs from the left to the value; the handle sits on the value.
    GameObject* fill = kit::element(s, &sliderObj->transform(), "Fill", {0, 0}, {0, 0}, {0, 0});
    // Anchored to the left edge over the full height and with no size of its own, the fill covers
    // exactly what its anchors span, which is nothing yet.
    auto* fill_rt = fill->get_component<eng::RectTransform>();
    fill_rt->anchor_min = {0, 0};
    fill_rt->anchor_max = {0, 1};
    kit::image(fill, Color{0.95f, 0.75f, 0.2f, 0.9f}, false);
    GameObject* handle =
        kit::element(s, &sliderObj->transform(), "Handle", {0, 0}, {0, 0}, {30, 32});
    auto* handle_rt = handle->get_component<eng::RectTransform>();
    handle_rt->anchor_min = {0, 0};
    handle_rt->anchor_max = {0, 1};
    handle_rt->size_delta = {30, 32};
    kit::image(handle, Color{1, 1, 1, 1}, false);
    auto* slider = sliderObj->add_component<eng::Slider>();
    slider->fill_rect = fill_rt;
    slider->handle_rect = handle_rt;
    // The range comes before the listener, so fitting the value to it cannot call SliderCheck
    // while the HUD's slider reference is still unset.
    slider->set_range(LookSpeed::kMin, LookSpeed::kMax);
    slider->on_value_changed.add_listener([h = call.hud](float) {
        if (h) h->SliderCheck();
    });
    hud.mslider_Sensitivity = slider;
    // The controls of the input in use, beside the buttons.
    // Right of the buttons: the minimap keeps the top left corner.
    kit::panel(s, pt, "ControlsBack", {0.5f, 0.5f}, {560, -20}, {520, 600},
               Color{0.1f, 0.11f, 0.13f, 0.95f});
    // Written for the device in use at build time; HudPresentation gets the label as well, since
    // the text is right for that device alone.
    eng::Text* controls =
        kit::label(s, pt, "Text_Controls", {0.5f, 0.5f}, {560, -20}, {480, 580},
                   HudPresentation::ControlsFor(HudPresentation::DeviceInUse()), 28);
    if (show) show->ControlsText = controls;
    // Left of the buttons, clear of the controls list and the minimap above it.
    build_step_sideways_toggle(s, pt, {-560, 0}, {-560, -60}, {200, 70}, 28);
    // Needed before the controls page, whose return callback brings the pause page back.
    eng::Ref<GameObject> pref(pause);
    // Built under the canvas root and not under the pause page: the Controls button hides the
    // pause page, and a child would vanish with it.
    eng::Ref<GameObject> controls_page(
        build_controls_page(s, root, Color{0.04f, 0.05f, 0.06f, 0.94f}, [pref] {
            if (pref) pref->set_active(true);
        }));
    kit::button(
        s, pt, "Btn_Controls", {0.5f, 0.5f}, {-560, -170}, {300, 70}, "Controls",
        [pref, controls_page] {
            if (pref) pref->set_active(false);
            if (controls_page) controls_page->set_active(true);
        },
        on_dark);
    // In the window every run is recorded, so a player can hand in exactly what happened.
    if (eng::InputLog::can_save()) {
        // Empty until a save; the button then writes whatever text save_now returns into it. Held
        // as a Ref, so the listener can tell if the label is gone.
        eng::Ref<eng::Text> saved =
            kit::label(s, pt, "Text_ReplaySaved", {0.5f, 0.5f}, {0, -420}, {1400, 50}, "", 26);
        kit::button(
            s, pt, "Btn_SaveReplay", {0.5f, 0.5f}, {0, -330}, {520, 70},
            "save a replay of this run",
            [saved] {
                std::string where = eng::InputLog::save_now();
                if (saved) saved->text = where;
            },
            on_dark);
    }
    // Continues the left column: the controls button is at -170 and this one at -260, both 70
    // high, so 20 apart.
    build_accessibility(s, pt, {0.5f, 0.5f}, {-560, -260}, {300, 70}, 28, pt);
    hud_focus(pause, resume);
    return pause;
}

GameObject* hud_add_help_page(Scene& s, Transform* root, const HudCall& call,
                              HudPresentation* show) {
    // A band across the view rather than a dark screen: the level shows around it.
    GameObject* help = kit::page(s, root, "mg_Help", Color{0, 0, 0, 0.2f});
    // From -190 to 230: the text covers 0 to 200 and the OK button reaches down to the band's
    // lower edge at -190.
    kit::panel(s, &help->transform(), "Band", {0.5f, 0.5f}, {0, 20}, {1920, 420},
               Color{0.05f, 0.06f, 0.08f, 0.7f});
    eng::Text* text = kit::label(s, &help->transform(), "Text", {0.5f, 0.5f}, {0, 100}, {1200, 200},
                                 HudPresentation::HelpFor(HudPresentation::DeviceInUse()), 36);
    if (show) show->HelpText = text;
    GameObject* ok = kit::button(s, &help->transform(), "Btn_CloseHelp", {0.5f, 0.5f}, {0, -150},
                                 {260, 80}, "OK", call.click("Btn_CloseHelp"));
    hud_focus(help, ok);
    return help;
}

// The top-down map of the level under the health bar.
void hud_add_minimap(Scene& s, Transform* root) {
    // Spans 124 to 376 below the top, while the health label ends at 108, so they do not touch.
    // The map inside is 12 smaller, which leaves a border of 6.
    GameObject* frame =
        kit::panel(s, root, "MinimapFrame", {0, 1}, {160, -250}, {252, 252}, Color{0, 0, 0, 0.45f});
    GameObject* map = kit::panel(s, &frame->transform(), "Minimap", {0.5f, 0.5f}, {0, 0},
                                 {240, 240}, Color{0.25f, 0.3f, 0.22f, 0.55f});
    map->add_component<Minimap>();
}

// Pages are built active and switched off last, then returned so that the caller can build, hide
// and store one in a single line.
GameObject* hud_hidden(GameObject* page) {
    page->set_active(false);
    return page;
}

}  // namespace

// The manager is added before the parts, because the helpers write into it and the listeners hold
// a reference to it. The objects belong to the scene; the returned rig merely points at some of
// them.
HudRig build_hud(Scene& s) {
    HudRig rig;
    GameObject* canvas = kit::canvas(s, "ControlCanvas", true);
    // Canvas units follow the screen's height, so a phone's wide screen keeps the height the
    // layout was made for (and the larger HUD sizes their room) and gains width.
    canvas->get_component<eng::Canvas>()->match = 1;
    rig.canvas = canvas;
    Transform* root = &canvas->transform();
    auto* hud = canvas->add_component<PlayAreaManager>();
    rig.hud = hud;
    hud->Canvas_PlayArea = canvas;
    auto* show = canvas->add_component<HudPresentation>();
    const HudCall call{hud};

    // First of all, so the controls and pages made later lie over the aim marks and the
    // full-screen overlays in CombatFeedback.
    hud_add_aim_marks(s, canvas, *hud);
    hud_add_status(s, root, *hud, rig, show);
    hud_add_controls(s, root, *hud, rig, call, show);
    // Has to follow hud_add_controls, which sets mg_PlayArea; before that the dereference would
    // have no object.
    hud_add_medkit_and_heat(s, canvas, &hud->mg_PlayArea->transform(), show);
    hud_add_minimap(s, root);
    // Pages come after the controls and so cover them when shown; help, the last one built, lies
    // on top.
    hud->mg_Revive = hud_hidden(hud_add_revive_page(s, root, *hud, call));
    hud->Obj_LC = hud_hidden(hud_add_level_complete_page(s, root, *hud, call));
    hud->Obj_LF = hud_hidden(hud_add_level_fail_page(s, root, *hud, call));
    hud->mg_Pause = hud_hidden(hud_add_pause_page(s, root, *hud, call, show));
    hud->mg_Help = hud_hidden(hud_add_help_page(s, root, call, show));
    return rig;
}

}  // namespace game
