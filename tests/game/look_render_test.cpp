// What a player sees in level 1, checked in pictures: soldiers stand out at 30 m, the player's
// own body leaves the view open, and the soldier bodies read as people in their poses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/app/application.h"
#include "engine/core/camera.h"
#include "engine/core/draw_hook.h"
#include "engine/core/mesh.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/enemies/EnemyPrefab.h"
#include "game/enemies/EnemyState.h"
#include "game/hud/HelpManager.h"
#include "game/hud/HudPresentation.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/Level_Info.h"
#include "game/player/TPS_Controls.h"
#include "game/scenes/Run.h"
#include "game/scenes/SceneRegistry.h"
#include "game/soldiers/SoldierBody.h"
#include "game/soldiers/SoldierPose.h"
#include "game/state/RunSettings.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"
#include "support/pictures.h"

using namespace eng;
using namespace game;

namespace {

// Pixels that differ between two pictures, and how strongly on average.
struct PictureDiff {
    int pixels = 0;
    double mean = 0;
};
PictureDiff picture_diff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    PictureDiff d;
    double sum = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4) {
        int delta =
            std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
        if (delta > 24) {
            ++d.pixels;
            sum += delta;
        }
    }
    d.mean = d.pixels ? sum / d.pixels : 0;
    return d;
}

// Level 1 as it starts, drawn at 1280 x 720 without its HUD.
class Level1Look : public ::testing::Test {
protected:
    static constexpr int W = 1280, H = 720;
    void SetUp() override {
        std::string err;
        if (!off.open(W, H, &err)) GTEST_SKIP() << "no GL context here: " << err;
        StaticVariables::set_iHelpDone(1);
        StaticVariables::set_mi_CurrentLevel(1);
        begin_run(h.engine());
        ASSERT_TRUE(Scenes::load("1_Mud_Envi"));
        h.step(3);
        Quality::set_level(3);
        for (Canvas* c : find_objects_of_type<Canvas>()) c->game_object().set_active(false);
        h.step();
    }
    static EngineConfig touch() {
        EngineConfig c;
        c.settings.emplace(game::run_settings::Touch, "1");
        return c;
    }
    eng::test::Harness h{touch()};
    OffscreenRenderer off;
};

TEST_F(Level1Look, ASoldierAt30MetresStandsOutAndThePlayerLeavesTheViewOpen) {
    auto* pc = TPS_Controls::myScript.get();
    ASSERT_TRUE(pc);
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    auto empty_view = off.render();

    // A soldier on the ground 30 m ahead of the camera, a little off the crosshair.
    Vec3 fwd = cam->transform().forward();
    fwd.y = 0;
    fwd = glm::normalize(fwd);
    Vec3 at = cam->transform().position() + fwd * 30.0f + glm::cross(Vec3{0, 1, 0}, fwd) * 2.0f;
    at.y = 0;
    GameObject* soldier = build_enemy_soldier(h.scene());
    soldier->transform().set_position(at);
    soldier->transform().set_rotation(look_rotation(-fwd));
    soldier->get_component_in_children<Animator>()->set_integer("AnimCount",
                                                                int(EnemyState::StandandFire));
    auto with_soldier = off.render();
    PictureDiff d = picture_diff(empty_view, with_soldier);
    // About 50 pixels tall at this distance: a clearly visible patch, far from the ground's tone.
    EXPECT_GT(d.pixels, 350);
    EXPECT_GT(d.mean, 90.0);

    // The player's own body and gun.
    GameObject* body = pc->game_object().find_child("Body");
    GameObject* hand = pc->game_object().find_child("Hand");
    ASSERT_TRUE(body && hand);
    body->set_active(false);
    hand->set_active(false);
    auto no_player = off.render();
    body->set_active(true);
    hand->set_active(true);
    PictureDiff p = picture_diff(no_player, with_soldier);
    EXPECT_GT(p.pixels, W * H / 40);  // it shows
    EXPECT_LE(p.pixels, W * H / 6);   // and covers at most a sixth of the view
    std::string err;
    ASSERT_TRUE(write_png((eng::test::picture_dir() / "level1_look.png").string(), W, H,
                          with_soldier, &err))
        << err;
}

// Crouched at a cover point behind sandbags the player kneels with his body behind them, and the
// picture shows him there.
TEST_F(Level1Look, ACrouchedPlayerKneelsBehindTheSandbags) {
    auto* pc = TPS_Controls::myScript.get();
    ASSERT_TRUE(pc);
    GameObject& player = pc->game_object();
    player.transform().set_position({-5, 0, -53.4f});
    player.transform().set_rotation(euler(0, 0, 0));
    pc->CrouchCall_In();
    for (int i = 0; i < 90; ++i) {
        h.step();
        run_draw_hooks();  // as the pictures of a second and a half would
    }
    GameObject* face = player.find_child("Body/Pelvis/Spine/Chest/Head/Face");
    ASSERT_TRUE(pc->CharacterAnim && pc->CharacterAnim->get_bool("Is_Crouch"));
    EXPECT_NEAR(player.transform().position().y, 0.0f, 0.01f);  // feet on the ground
    // The sandbags are 1.1 m high: the chest stays behind them, the head just looks over.
    GameObject* chest = player.find_child("Body/Pelvis/Spine/Chest");
    ASSERT_TRUE(face && chest);
    EXPECT_LT(chest->transform().position().y, 1.0f);
    EXPECT_LT(face->transform().position().y, 1.3f);
    auto px = off.render();
    std::string err;
    ASSERT_TRUE(
        write_png((eng::test::picture_dir() / "level1_crouched.png").string(), W, H, px, &err))
        << err;
}

// With mouse and keys: the touch sticks are not drawn, the buttons carry their keys, and the
// pause page lists the keyboard's controls.
TEST(Level1Desktop, TouchWidgetsHideButtonsNameKeysAndPauseListsControls) {
    eng::test::Harness h;
    OffscreenRenderer off;
    std::string err;
    if (!off.open(1280, 720, &err)) GTEST_SKIP() << "no GL context here: " << err;
    StaticVariables::set_iHelpDone(1);
    StaticVariables::set_mi_CurrentLevel(1);
    begin_run(h.engine());
    ASSERT_TRUE(Scenes::load("1_Mud_Envi"));
    h.step(3);
    // Past the tutorial, whose first steps hide the reload button.
    if (auto help = HelpManager::myScript.ref()) {
        help->HideHelp_SwipeRotate();
        help->HideHelp_MoveJoy();
        help->HideHelp_Crouch();
    }
    h.step();
    auto* hud = PlayAreaManager::myScript.get();
    ASSERT_TRUE(hud && hud->JoyStick_Movement && hud->Btn_Reload);
    off.render();
    EXPECT_EQ(hud->JoyStick_Movement->get_component<Image>()->color.a, 0.0f);
    GameObject* badge = hud->Btn_Reload->find_child("KeyHint");
    ASSERT_TRUE(badge);
    EXPECT_TRUE(badge->active_self());
    EXPECT_EQ(badge->get_component_in_children<Text>()->text, "R");
    hud->Call_Pause(true);
    h.step();
    auto px = off.render();
    auto* show = HudPresentation::myScript.get();
    ASSERT_TRUE(show && show->ControlsText);
    EXPECT_NE(show->ControlsText->text.find("W A S D"), std::string::npos);
    ASSERT_TRUE(
        write_png((eng::test::picture_dir() / "pause_desktop.png").string(), 1280, 720, px, &err))
        << err;
}

// The soldier body in a row of poses, for people to look at; each figure shows as a person
// standing, crouching or lying.
class SoldierGallery : public ::testing::Test {
protected:
    static constexpr int W = 960, H = 360;
    void SetUp() override {
        std::string err;
        if (!off.open(W, H, &err)) GTEST_SKIP() << "no GL context here: " << err;
    }
    eng::test::Harness h;
    OffscreenRenderer off;
};

TEST_F(SoldierGallery, PosesReadAsAPerson) {
    auto* cam = h.create("Camera");
    cam->tag = "MainCamera";
    cam->transform().set_position({4.5f, 1.6f, -6.5f});
    cam->transform().look_at(Vec3{4.5f, 0.7f, 0});
    cam->add_component<Camera>()->field_of_view = 50;
    auto* ground = h.create("Ground");
    auto* gm = ground->add_component<MeshRenderer>();
    gm->shape = Shape::Box;
    gm->size = {40, 0.1f, 20};
    gm->color = {0.42f, 0.33f, 0.22f, 1};
    gm->surface = Surface::Mud;
    ground->transform().set_position({0, -0.05f, 0});
    struct Figure {
        EnemyState state;
        float speed;
    };
    const Figure figures[] = {{EnemyState::Idle, 0},        {EnemyState::IdleWalk, 1.4f},
                              {EnemyState::Run, 4.5f},      {EnemyState::StandandFire, 0},
                              {EnemyState::CrouchFire, 0},  {EnemyState::G_Throw, 0},
                              {EnemyState::StandReload, 0}, {EnemyState::NormalDeath, 0},
                              {EnemyState::CrouchDeath, 0}, {EnemyState::HeadshotDeath, 0}};
    std::vector<SoldierAnimator*> posers;
    std::vector<GameObject*> roots;
    const Quat facing = euler(0, 200, 0);
    const Vec3 ahead = facing * Vec3{0, 0, 1};
    const int frames = 100;
    int i = 0;
    for (const Figure& f : figures) {
        // Walkers start behind their place and arrive there for the picture.
        Vec3 place{float(i) * 1.0f, 0, float(i % 2) * 0.8f};
        auto* root = h.create(EnemyStateName(f.state));
        root->transform().set_position(place - ahead * (f.speed * float(frames) / 60.0f));
        root->transform().set_rotation(facing);
        root->add_component<Animator>()->set_integer("AnimCount", int(f.state));
        posers.push_back(root->add_component<SoldierAnimator>());
        BuildSoldierBody(h.scene(), root->transform(), "Body",
                         i % 3 == 2 ? SoldierLook::Player() : SoldierLook::Enemy(i), true);
        roots.push_back(root);
        ++i;
    }
    for (int frame = 0; frame < frames; ++frame) {
        for (size_t k = 0; k < posers.size(); ++k)
            roots[k]->transform().translate({0, 0, figures[k].speed / 60.0f});
        h.step();
        for (SoldierAnimator* p : posers) p->before_draw(Time::time());
    }
    h.step();
    auto px = off.render();
    std::string err;
    ASSERT_TRUE(
        write_png((eng::test::picture_dir() / "soldier_poses.png").string(), W, H, px, &err))
        << err;
    // Every figure shows: around its place the picture differs from the bare ground.
    for (GameObject* r : roots) r->set_active(false);
    auto bare = off.render();
    Camera* camera = cam->get_component<Camera>();
    for (GameObject* r : roots) {
        SCOPED_TRACE(r->name);
        Vec2 sp = camera->world_to_screen_point(r->transform().position());
        int cx = int(sp.x), n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = std::max(cx - 40, 0); x < std::min(cx + 40, W); ++x) {
                size_t o = (size_t(y) * W + size_t(x)) * 4;
                n += std::abs(px[o] - bare[o]) + std::abs(px[o + 1] - bare[o + 1]) > 30;
            }
        EXPECT_GT(n, 600);
    }
}

}  // namespace
