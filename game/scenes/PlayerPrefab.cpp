#include "game/scenes/PlayerPrefab.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/camera.h"
#include "engine/core/mesh.h"
#include "engine/input/touch_controls.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/hud/CombatFeedback.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/LevelHooks.h"
#include "game/level/PlayerManager.h"
#include "game/player/FreeCameraLook.h"
#include "game/player/TPS_Controls.h"
#include "game/scenes/EffectPrefabs.h"
#include "game/scenes/SoldierBody.h"
#include "game/scenes/SoldierPose.h"
#include "game/state/StaticVariables.h"
#include "game/ui/PageAnimHandler.h"
#include "game/weapons/CrosshairManager.h"
#include "game/weapons/DestroyAfter.h"
#include "game/weapons/EnemyHealthBar.h"
#include "game/weapons/SniperManager.h"
#include "game/weapons/WeaponManger.h"

namespace game {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Scene;
using eng::Transform;
using eng::Vec2;
using eng::Vec3;

struct GunStats {
    int magazine;
    float delay;
    float type;
    bool sniper;
};

GunStats gun_stats(int number) {
    if (number <= 10) return {24 + 2 * number, 0.14f - 0.005f * float(number), 1, false};
    return {5 + (number - 11) / 3, 1.4f - 0.05f * float(number - 11), 2, true};
}

GameObject* make_gun(Scene& s, Transform& hand, int number) {
    GameObject* gun = s.create("Gun_" + std::to_string(number), &hand);
    gun->layer = eng::Layers::name_to_layer("Guns") >= 0 ? eng::Layers::name_to_layer("Guns") : 0;
    auto* mesh = gun->add_component<eng::MeshRenderer>();
    const GunStats stats = gun_stats(number);
    mesh->shape = eng::Shape::Box;
    mesh->size = stats.sniper ? Vec3{0.06f, 0.08f, 1.1f} : Vec3{0.07f, 0.12f, 0.75f};
    mesh->color = stats.sniper ? eng::rgba(60, 70, 50) : eng::rgba(40, 40, 45);
    GameObject* muzzle = s.create("Muzzle", &gun->transform());
    muzzle->transform().set_local_position({0, 0.02f, stats.sniper ? 0.58f : 0.4f});

    auto* w = gun->add_component<WeaponManger>();
    w->MagazineSize = stats.magazine;
    w->BulletDelay = stats.delay;
    w->WeaponType = stats.type;
    w->Is_Sniper = stats.sniper;
    w->MuzzleSplashPos = muzzle;
    w->MuzzleSplash = MuzzleFlashPrefab("MuzzleFlash", 0.1f);
    w->BulletLine = TracerPrefab("BulletLine", 0.15f);
    w->Imapact_SoftBody = ImpactPrefab("Impact_Soft", ImpactKind::Earth, 1.0f);
    w->Imapact_Iron = ImpactPrefab("Impact_Iron", ImpactKind::Sparks, 0.6f);
    w->Imapact_Wood = ImpactPrefab("Impact_Wood", ImpactKind::Splinters, 1.0f);
    w->Imapact_Concrete = ImpactPrefab("Impact_Concrete", ImpactKind::Dust, 1.0f);
    for (int i = 0; i < 6; ++i)
        w->Impacts_Blood.push_back(BloodPuffPrefab("Blood_" + std::to_string(i), 0.8f));
    return gun;
}

// ---- canvas helpers ----

GameObject* ui(Scene& s, Transform* parent, const std::string& name, Vec2 anchor, Vec2 pos,
               Vec2 size) {
    GameObject* o = s.create(name, parent);
    o->layer = 5;
    auto* rt = o->add_component<eng::RectTransform>();
    rt->anchor_min = rt->anchor_max = anchor;
    rt->size_delta = size;
    rt->set_anchored_position(pos);
    return o;
}

eng::Image* image(GameObject* o, Color c, bool hit = true) {
    auto* img = o->add_component<eng::Image>();
    img->color = c;
    img->raycast_target = hit;
    return img;
}

eng::Text* label(Scene& s, Transform* parent, const std::string& name, Vec2 anchor, Vec2 pos,
                 Vec2 size, const std::string& text, int font_size = 28) {
    GameObject* o = ui(s, parent, name, anchor, pos, size);
    auto* t = o->add_component<eng::Text>();
    t->text = text;
    t->font_size = font_size;
    return t;
}

GameObject* button(Scene& s, Transform* parent, const std::string& name, Vec2 anchor, Vec2 pos,
                   Vec2 size, const std::string& caption, std::function<void()> on_click) {
    GameObject* o = ui(s, parent, name, anchor, pos, size);
    image(o, Color{0.15f, 0.15f, 0.18f, 0.75f});
    auto* b = o->add_component<eng::Button>();
    b->on_click.add_listener(std::move(on_click));
    if (!caption.empty()) {
        GameObject* c = ui(s, &o->transform(), "Caption", {0.5f, 0.5f}, {0, 0}, size);
        auto* t = c->add_component<eng::Text>();
        t->text = caption;
        t->font_size = 26;
    }
    return o;
}

GameObject* page(Scene& s, Transform* parent, const std::string& name, Color c) {
    GameObject* o = ui(s, parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* rt = o->get_component<eng::RectTransform>();
    rt->anchor_min = {0, 0};
    rt->anchor_max = {1, 1};
    image(o, c);
    return o;
}

// A fire control: pressing it fires, dragging on it aims (the rig's second pad).
GameObject* fire_control(Scene& s, Transform* parent, const std::string& name, Vec2 anchor,
                         Vec2 pos, float diameter, eng::Ref<PlayAreaManager> hud) {
    GameObject* o = ui(s, parent, name, anchor, pos, {diameter, diameter});
    image(o, Color{0.8f, 0.15f, 0.1f, 0.55f});
    auto* ev = o->add_component<eng::PointerEvents>();
    ev->down.add_listener([hud](const eng::PointerEvent&) {
        if (hud) hud->FireControlPressed(true);
    });
    ev->up.add_listener([hud](const eng::PointerEvent&) {
        if (hud) hud->FireControlPressed(false);
    });
    o->add_component<eng::TouchPad>()->sensitivity = 0.1f;
    o->add_component<eng::Joystick>();
    return o;
}

}  // namespace

PlayerRig build_player(Scene& s, const Vec3& position, float yaw) {
    PlayerRig rig;
    const int selected = StaticVariables::mi_SelectedGun();
    const bool sniper = selected > 10;

    // ---- the soldier ----
    GameObject* player = s.create("Player");
    player->tag = "Player";
    player->layer =
        eng::Layers::name_to_layer("Player") >= 0 ? eng::Layers::name_to_layer("Player") : 0;
    player->transform().set_position(position);
    player->transform().set_rotation(eng::euler(0, yaw, 0));
    rig.player = player;

    GameObject* body = s.create("PlayerCollider", &player->transform());
    // Enemy soldiers' sight lines test only "Guns", "Enemy" and "Barrier": the player's body
    // must be on one of them to be seen.
    body->layer = std::max(0, eng::Layers::name_to_layer("Guns"));
    auto* capsule = body->add_component<eng::CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    GameObject* spine = s.create("Spine", &player->transform());
    spine->transform().set_local_position({0, 1.1f, 0});

    SoldierBody* soldier =
        BuildSoldierBody(s, player->transform(), "Body", SoldierLook::Player(), false);
    GameObject* hand = s.create("Hand", &player->transform());
    hand->transform().set_local_position({0.14f, 1.33f, 0.3f});
    std::vector<eng::Ref<GameObject>> guns;
    for (int n = 1; n <= 20; ++n) {
        // Only the gun in hand starts active, so it is the gun registered last.
        GameObject* g = make_gun(s, hand->transform(), n);
        if (n != selected) g->set_active(false);
        guns.emplace_back(g);
    }
    // Where the camera rig sits while shooting and travels during the automatic run.
    GameObject* shootPos = s.create("ShootPos", &player->transform());
    GameObject* runPos = s.create("RunPos", &player->transform());
    runPos->transform().set_local_position({0, 0.25f, -1.2f});

    auto* anim = player->add_component<eng::Animator>();
    auto* posing = player->add_component<SoldierAnimator>();
    posing->player = true;
    posing->follow_gun = hand;
    auto* agent = player->add_component<eng::NavAgent>();
    agent->speed = 6.0f;
    agent->radius = 0.35f;
    agent->height = 1.8f;
    auto* body_rb = player->add_component<eng::Rigidbody>();
    body_rb->is_kinematic = true;
    body_rb->use_gravity = false;

    // ---- the camera rig ----
    GameObject* holder = s.create("CameraHolder", &player->transform());
    GameObject* camPivot = s.create("CameraPivot", &holder->transform());
    camPivot->transform().set_local_position({0, 1.91f, 0.555f});
    GameObject* camOffset = s.create("CameraOffset", &camPivot->transform());
    camOffset->transform().set_local_position({0.8f, 0.1f, -3.4f});
    GameObject* camObj = s.create("PlayerCamera", &camOffset->transform());
    camObj->tag = "MainCamera";
    auto* cam = camObj->add_component<eng::Camera>();
    cam->field_of_view = 45;
    rig.camera_holder = holder;
    rig.camera = camObj;

    // ---- the HUD canvas ----
    GameObject* canvasObj = s.create("ControlCanvas");
    canvasObj->layer = 5;
    canvasObj->add_component<eng::RectTransform>();
    auto* canvas = canvasObj->add_component<eng::Canvas>();
    canvas->scale_with_screen = true;
    rig.hud_canvas = canvasObj;
    Transform* root = &canvasObj->transform();
    auto* hud = canvasObj->add_component<PlayAreaManager>();
    eng::Ref<PlayAreaManager> hudRef = hud;
    hud->Canvas_PlayArea = canvasObj;

    // Crosshair and enemy health bar stay visible during the automatic run.
    GameObject* crossObj = ui(s, root, "Crosshair", {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* cross = crossObj->add_component<Crosshair>();
    cross->CrosshairName = "Default";
    cross->Is_NeedSpread = true;
    const Vec2 dirs[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (int i = 0; i < 4; ++i) {
        Vec2 sz = dirs[i].x != 0 ? Vec2{14, 3} : Vec2{3, 14};
        GameObject* part = ui(s, &crossObj->transform(), "Part" + std::to_string(i), {0.5f, 0.5f},
                              dirs[i] * 15.0f, sz);
        cross->parts.push_back(CrosshairPart{image(part, Color{1, 1, 1, 1}, false), dirs[i]});
    }
    auto* crossManager = canvasObj->add_component<CrosshairManager>();
    crossManager->crosshairs.emplace_back(cross);

    // Hit markers, damage arrows, blood, bars over hurt soldiers, the kill feed, the heartbeat.
    GameObject* feedback = ui(s, root, "CombatFeedback", {0.5f, 0.5f}, {0, 0}, {0, 0});
    feedback->get_component<eng::RectTransform>()->fill_parent();
    feedback->add_component<CombatFeedback>();

    GameObject* barObj = ui(s, root, "EnemyHealthBar", {0.5f, 1}, {0, -130}, {300, 18});
    auto* bar = barObj->add_component<EnemyHealthBar>();
    GameObject* barBG = ui(s, &barObj->transform(), "BG", {0.5f, 0.5f}, {0, 0}, {304, 22});
    bar->HealthBarBG = image(barBG, Color{0, 0, 0, 0.6f}, false);
    bar->HealthBarBG->set_enabled(false);
    GameObject* barFill = ui(s, &barObj->transform(), "Fill", {0.5f, 0.5f}, {0, 0}, {300, 18});
    bar->HealthBar = image(barFill, Color{0.85f, 0.1f, 0.1f, 1}, false);
    bar->HealthBar->type = eng::Image::Type::Filled;
    bar->HealthBar->fill_method = eng::Image::FillMethod::Horizontal;
    bar->HealthBar->set_fill_amount(0);

    GameObject* scope = page(s, root, "SniperScope", Color{0, 0, 0, 0.35f});
    scope->get_component<eng::Image>()->raycast_target = false;
    scope->set_active(false);
    hud->SniperScope = scope;

    // Health, targets, timer
    GameObject* hpBack = ui(s, root, "HealthBarBG", {0, 1}, {220, -50}, {340, 26});
    image(hpBack, Color{0, 0, 0, 0.5f}, false);
    GameObject* hpFill = ui(s, &hpBack->transform(), "HealthBar", {0.5f, 0.5f}, {0, 0}, {336, 22});
    hud->HealthBar = image(hpFill, Color{0.2f, 0.85f, 0.25f, 1}, false);
    hud->HealthBar->type = eng::Image::Type::Filled;
    hud->HealthBar->fill_method = eng::Image::FillMethod::Horizontal;
    hud->Text_Health = label(s, root, "Text_Health", {0, 1}, {220, -85}, {340, 34}, "Health 100%");
    hud->Text_Totaltargets =
        label(s, root, "Text_Totaltargets", {0.5f, 1}, {0, -40}, {300, 40}, "0 / 0", 34);
    rig.timer_label =
        &label(s, root, "Text_Time", {0.5f, 1}, {0, -85}, {200, 36}, "00:00", 30)->game_object();

    // ---- controls (hidden during the automatic run) ----
    GameObject* play = ui(s, root, "PlayArea", {0.5f, 0.5f}, {0, 0}, {0, 0});
    {
        auto* rt = play->get_component<eng::RectTransform>();
        rt->anchor_min = {0, 0};
        rt->anchor_max = {1, 1};
    }
    hud->mg_PlayArea = play;
    Transform* pa = &play->transform();

    GameObject* lookPad = ui(s, pa, "TouchPad", {0.75f, 0.5f}, {0, 0}, {960, 1080});
    image(lookPad, Color{1, 1, 1, 0.01f});
    lookPad->add_component<eng::TouchPad>()->sensitivity = 0.1f;
    hud->TouchPad = lookPad;
    rig.look_pad = lookPad;

    GameObject* moveStick = ui(s, pa, "JoyStick_Movement", {0, 0}, {260, 260}, {340, 340});
    image(moveStick, Color{1, 1, 1, 0.2f});
    moveStick->add_component<eng::Joystick>();
    hud->JoyStick_Movement = moveStick;
    rig.move_stick = moveStick;

    GameObject* fire = fire_control(s, pa, "JoyStick_Fire", {1, 0}, {-260, 260}, 220, hudRef);
    hud->JoyStick_Fire = fire;
    rig.fire_control = fire;
    rig.look_pad2 = fire;
    GameObject* fire2 = fire_control(s, pa, "JoyStick_Fire2", {0, 0}, {260, 560}, 130, hudRef);
    hud->JoyStick_Fire2 = fire2;

    GameObject* ring =
        ui(s, &fire->transform(), "FireRelaodRing", {0.5f, 0.5f}, {0, 0}, {250, 250});
    auto* ringImg = image(ring, Color{1, 1, 1, 0.7f}, false);
    ringImg->type = eng::Image::Type::Filled;
    ringImg->set_fill_amount(0);
    hud->FireRelaodRing = ring;

    auto call = [hudRef](auto fn) {
        return [hudRef, fn] {
            if (hudRef) fn(*hudRef);
        };
    };
    hud->Btn_Reload = button(s, pa, "Btn_Reload", {1, 0}, {-520, 140}, {130, 90}, "Reload",
                             call([](PlayAreaManager& h) { h.Btn_ReloadCall(0); }));
    hud->Btn_Grenade = button(s, pa, "Btn_Grenade", {1, 0}, {-520, 260}, {130, 90}, "Grenade",
                              call([](PlayAreaManager& h) { h.Btn_GrenadeCall(); }));
    hud->Btn_FireBottle = button(s, pa, "Btn_FireBottle", {1, 0}, {-520, 380}, {130, 90}, "Bottle",
                                 call([](PlayAreaManager& h) { h.Btn_FireBotttleCall(); }));
    hud->Btn_Sniper = button(s, pa, "Btn_Sniper", {1, 0}, {-260, 520}, {140, 90}, "Scope",
                             call([](PlayAreaManager& h) { h.Btn_SniperCall(); }));
    hud->Btn_AssaultZoom = button(s, pa, "Btn_AssaultZoom", {1, 0}, {-260, 520}, {140, 90}, "Zoom",
                                  call([](PlayAreaManager& h) { h.Btn_Zoom(); }));
    hud->Btn_Bazooka =
        button(s, pa, "Btn_Bazooka", {1, 0}, {-400, 640}, {130, 90}, "Bazooka", [] {});
    hud->Btn_Bazooka->set_active(false);
    GameObject* getup = button(s, pa, "Btn_Getup", {1, 0}, {-760, 140}, {130, 90}, "",
                               call([](PlayAreaManager& h) { h.Btn_Getup(); }));
    GameObject* icon = ui(s, &getup->transform(), "Icon", {0.5f, 0.5f}, {0, 0}, {60, 60});
    image(icon, Color{1, 1, 1, 0.9f}, false);
    icon->transform().set_local_euler_angles({0, 0, 180});
    hud->mg_BtnGetup = getup;
    button(s, pa, "Btn_Pause", {1, 1}, {-70, -60}, {90, 80}, "II",
           call([](PlayAreaManager& h) { h.Call_Pause(true); }));
    rig.grenade_label = &label(s, &hud->Btn_Grenade->transform(), "Text_Grenade", {1, 1},
                               {-10, -10}, {40, 30}, "0", 22)
                             ->game_object();
    rig.fire_bottle_label = &label(s, &hud->Btn_FireBottle->transform(), "Text_FireBottle", {1, 1},
                                   {-10, -10}, {40, 30}, "0", 22)
                                 ->game_object();

    // ---- pages ----
    GameObject* revive = page(s, root, "mg_Revive", Color{0, 0, 0, 0.6f});
    label(s, &revive->transform(), "Title", {0.5f, 0.5f}, {0, 200}, {800, 60}, "Continue?", 48);
    GameObject* fillObj =
        ui(s, &revive->transform(), "im_ReviveFill", {0.5f, 0.5f}, {0, 40}, {200, 200});
    hud->im_ReviveFill = image(fillObj, Color{1, 0.8f, 0.2f, 1}, false);
    hud->im_ReviveFill->type = eng::Image::Type::Filled;
    button(s, &revive->transform(), "Btn_WatchVideotoResume", {0.5f, 0.5f}, {0, -150}, {360, 90},
           "Watch video to resume",
           call([](PlayAreaManager& h) { h.OnBtnClick("Btn_WatchVideotoResume"); }));
    button(s, &revive->transform(), "Btn_NoThanks", {0.5f, 0.5f}, {0, -260}, {260, 70}, "No thanks",
           call([](PlayAreaManager& h) { h.Call_LF(); }));
    revive->set_active(false);
    hud->mg_Revive = revive;

    GameObject* lc = page(s, root, "Obj_LC", Color{0.05f, 0.1f, 0.05f, 0.85f});
    Transform* lct = &lc->transform();
    label(s, lct, "Title", {0.5f, 0.5f}, {0, 300}, {800, 70}, "Level Complete", 56);
    hud->Text_TotalKills =
        label(s, lct, "Text_TotalKills", {0.5f, 0.5f}, {120, 160}, {300, 44}, " 0");
    hud->Text_HeadShots =
        label(s, lct, "Text_HeadShots", {0.5f, 0.5f}, {120, 100}, {300, 44}, " 0");
    hud->Text_lvlReward = label(s, lct, "Text_lvlReward", {0.5f, 0.5f}, {120, 40}, {300, 44}, " 0");
    hud->Text_TotalRewards =
        label(s, lct, "Text_TotalRewards", {0.5f, 0.5f}, {120, -20}, {300, 44}, " 0");
    label(s, lct, "KillsCaption", {0.5f, 0.5f}, {-160, 160}, {260, 44}, "Targets");
    label(s, lct, "HeadCaption", {0.5f, 0.5f}, {-160, 100}, {260, 44}, "Head shots");
    label(s, lct, "RewardCaption", {0.5f, 0.5f}, {-160, 40}, {260, 44}, "Level reward");
    label(s, lct, "TotalCaption", {0.5f, 0.5f}, {-160, -20}, {260, 44}, "Total");
    button(s, lct, "Btn_DoubleRew", {0.5f, 0.5f}, {0, -140}, {360, 80}, "Double reward",
           call([](PlayAreaManager& h) { h.Call_DoubleRew(); }));
    button(s, lct, "Btn_Next", {0.5f, 0.5f}, {150, -260}, {240, 80}, "Next",
           call([](PlayAreaManager& h) { h.OnBtnClick("Btn_Next"); }));
    button(s, lct, "Btn_Home", {0.5f, 0.5f}, {-150, -260}, {240, 80}, "Home",
           call([](PlayAreaManager& h) { h.OnBtnClick("Btn_Home"); }));
    lc->add_component<PageAnimHandler>();
    lc->set_active(false);
    hud->Obj_LC = lc;

    GameObject* lf = page(s, root, "Obj_LF", Color{0.15f, 0.03f, 0.03f, 0.85f});
    Transform* lft = &lf->transform();
    label(s, lft, "Title", {0.5f, 0.5f}, {0, 300}, {800, 70}, "Level Failed", 56);
    button(s, lft, "Btn_SkipLevel", {0.5f, 0.5f}, {0, 40}, {360, 80}, "Skip level",
           call([](PlayAreaManager& h) { h.Call_SkipLevel(); }));
    button(s, lft, "Btn_LFRetry", {0.5f, 0.5f}, {150, -120}, {240, 80}, "Retry",
           call([](PlayAreaManager& h) { h.OnBtnClick("Btn_LFRetry"); }));
    button(s, lft, "Btn_Home", {0.5f, 0.5f}, {-150, -120}, {240, 80}, "Home",
           call([](PlayAreaManager& h) { h.OnBtnClick("Btn_Home"); }));
    button(s, lft, "Btn_MG", {0.5f, 0.5f}, {0, -240}, {240, 70}, "More games",
           call([](PlayAreaManager& h) { h.OnBtnClick("Btn_MG"); }));
    lf->add_component<PageAnimHandler>();
    lf->set_active(false);
    hud->Obj_LF = lf;

    GameObject* pause = page(s, root, "mg_Pause", Color{0, 0, 0, 0.7f});
    Transform* pt = &pause->transform();
    label(s, pt, "Title", {0.5f, 0.5f}, {0, 300}, {800, 70}, "Paused", 56);
    button(s, pt, "Btn_Resume", {0.5f, 0.5f}, {0, 120}, {300, 80}, "Resume",
           call([](PlayAreaManager& h) { h.Call_Pause(false); }));
    button(s, pt, "Btn_PauseRetry", {0.5f, 0.5f}, {0, 20}, {300, 80}, "Retry",
           call([](PlayAreaManager& h) { h.OnBtnClick("Btn_PauseRetry"); }));
    button(s, pt, "Btn_Home", {0.5f, 0.5f}, {0, -80}, {300, 80}, "Home",
           call([](PlayAreaManager& h) { h.OnBtnClick("Btn_Home"); }));
    GameObject* sliderObj = ui(s, pt, "mslider_Sensitivity", {0.5f, 0.5f}, {0, -200}, {500, 40});
    image(sliderObj, Color{1, 1, 1, 0.3f});
    auto* slider = sliderObj->add_component<eng::Slider>();
    slider->set_range(0.5f, 6.0f);
    slider->on_value_changed.add_listener([hudRef](float) {
        if (hudRef) hudRef->SliderCheck();
    });
    hud->mslider_Sensitivity = slider;
    pause->set_active(false);
    hud->mg_Pause = pause;

    GameObject* help = page(s, root, "mg_Help", Color{0, 0, 0, 0.75f});
    label(s, &help->transform(), "Text", {0.5f, 0.5f}, {0, 100}, {1200, 200},
          "Move with the left stick, look by dragging on the right, hold the red button to fire.",
          34);
    button(s, &help->transform(), "Btn_CloseHelp", {0.5f, 0.5f}, {0, -150}, {260, 80}, "OK",
           call([](PlayAreaManager& h) { h.OnBtnClick("Btn_CloseHelp"); }));
    help->set_active(false);
    hud->mg_Help = help;

    // ---- the camera rig component, after the pads it reads ----
    auto* look = holder->add_component<FreeCameraLook>();
    look->target = player;
    look->Swipe_JoyStick = lookPad;
    look->Fire_JoyStick = fire;
    look->Swipe_JoyStick2 = fire;

    // ---- the controller and the player's health ----
    auto* pc = player->add_component<TPS_Controls>();
    pc->Character = player;
    pc->CharCollider = body;
    pc->SpineBone = spine;
    pc->CameraPivot = camPivot;
    pc->PlayerCamera = camObj;
    pc->CameraHolder = holder;
    pc->m_Agent = agent;
    pc->CharacterAnim = anim;
    pc->Move_JoyStick = moveStick;
    pc->Fire_JoyStick = fire;
    pc->SwipeJoyStick = lookPad;
    pc->PlayerMesh = {&soldier->game_object()};
    pc->Guns = guns;
    pc->_tRunPos = runPos;
    pc->_tShootPos = shootPos;
    pc->MoveSpeed = 3.5f;

    auto* pm = player->add_component<PlayerManager>();
    pm->CameraHolderP = holder;

    if (sniper) {
        GameObject* relay = s.create("SniperManager", &player->transform());
        relay->add_component<SniperManager>()->SniperGun = guns[size_t(selected - 1)];
    }

    LevelHooks::StartCameraRig = [](GameObject& h, float startYaw) {
        if (auto* r = h.get_component<FreeCameraLook>()) {
            r->lookAngle = startYaw;
            r->Is_StartCam = true;
        }
    };
    return rig;
}

}  // namespace game
