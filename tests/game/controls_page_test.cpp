// The Controls page driven as a player drives it (keys, the pointer) on a running level, the
// look settings reaching the camera and the desktop's look, and a rebound run replayed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/camera.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/input/input_log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"
#include "game/hud/HelpManager.h"
#include "game/hud/HudPresentation.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/menus/ControlsPage.h"
#include "game/player/TPS_Controls.h"
#include "game/player/ViewSettings.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"

namespace {

using namespace game;
using eng::Actions;
using eng::BindingDevice;
using eng::Key;

void open_controls_level(eng::test::Harness& h) {
    begin_run(h.engine());
    StaticVariables::set_iHelpDone(1);
    StaticVariables::set_mi_CurrentLevel(2);
    StaticVariables::set_mi_SelectedGun(1);
    ASSERT_TRUE(eng::Scenes::load("2_Military_Envi"));
    h.step(4);
}

struct ControlsOnTheLevel : ::testing::Test {
    eng::test::Harness h;
    void SetUp() override { open_controls_level(h); }
    void press(Key k) {
        eng::Input::inject_key(k, true);
        h.step();
        eng::Input::inject_key(k, false);
        h.step();
    }
    void click(eng::GameObject* o) {
        const eng::Vec2 at = o->get_component<eng::RectTransform>()->world_rect().center();
        eng::Input::inject_pointer_down(0, at);
        h.step();
        eng::Input::inject_pointer_up(0, at);
        h.step();
    }
    ControlsPage* page() {
        eng::GameObject* o = eng::find_object("ControlsPage");
        return o ? o->get_component<ControlsPage>() : nullptr;
    }
    bool page_open() { return page() && page()->game_object().active_in_hierarchy(); }
    eng::GameObject* slot(const std::string& action, const char* which) {
        return eng::find_object("Btn_Bind_" + action + which);
    }
    PlayAreaManager& hud() { return *PlayAreaManager::myScript; }
};

TEST_F(ControlsOnTheLevel, KeysAloneRebindFromThePausePageAndTheNewKeyPlays) {
    press(Key::Escape);
    ASSERT_TRUE(hud().mg_Pause->active_self());
    click(eng::find_object("Btn_Controls"));
    ASSERT_TRUE(page_open());
    EXPECT_FALSE(hud().mg_Pause->active_self());

    // The arrows walk down the table (the look row has nothing to press) to Reload's first key;
    // the first press only shows the focus on the first slot.
    for (int i = 0; i < 7; ++i) press(Key::Down);
    ASSERT_EQ(eng::ui::focused(), slot("Reload", "_Key0")->get_component<eng::Selectable>())
        << (eng::ui::focused() ? eng::ui::focused()->game_object().name : std::string("nothing"));
    press(Key::Return);
    ASSERT_TRUE(page()->Listening());
    press(Key::T);
    EXPECT_FALSE(page()->Listening());
    EXPECT_EQ(Actions::slots("Reload", BindingDevice::Keyboard)[0], Key::T);
    EXPECT_EQ(slot("Reload", "_Key0")->get_component_in_children<eng::Text>()->text, "T");
    // The focus stays on the slot just set.
    h.step();
    EXPECT_EQ(eng::ui::focused(), slot("Reload", "_Key0")->get_component<eng::Selectable>());

    // Escape while a slot listens cancels only the listening.
    press(Key::Return);
    ASSERT_TRUE(page()->Listening());
    press(Key::Escape);
    h.step();
    EXPECT_FALSE(page()->Listening());
    EXPECT_TRUE(page_open());
    EXPECT_EQ(Actions::slots("Reload", BindingDevice::Keyboard)[0], Key::T);

    // Escape closes the page back onto the pause page; the game stays paused.
    press(Key::Escape);
    h.step();
    EXPECT_FALSE(page_open());
    EXPECT_TRUE(hud().mg_Pause->active_self());
    EXPECT_EQ(eng::Time::time_scale(), 0);
    press(Key::Escape);
    EXPECT_GT(eng::Time::time_scale(), 0);

    // In play: the reload button's badge names T, R does nothing now, T reloads.
    h.step(3);
    ASSERT_TRUE(HudPresentation::myScript);
    HudPresentation::myScript->before_draw(0);  // what drawing the frame runs
    auto* badge = hud().Btn_Reload->find_child("KeyHint/Key");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->get_component<eng::Text>()->text, "T");
    press(Key::R);
    h.step();
    EXPECT_NE(TPS_Controls::myScript->PlayerState, PlayerStates::Reloading);
    press(Key::T);
    EXPECT_EQ(TPS_Controls::myScript->PlayerState, PlayerStates::Reloading);
}

TEST_F(ControlsOnTheLevel, TabStepsThroughThePageInReadingOrder) {
    press(Key::Escape);
    click(eng::find_object("Btn_Controls"));
    ASSERT_TRUE(page_open());
    auto focused_name = [] {
        return eng::ui::focused() ? eng::ui::focused()->game_object().name : std::string();
    };
    press(Key::Tab);
    EXPECT_EQ(focused_name(), "Btn_Bind_MoveForward_Key1");
    press(Key::Tab);
    press(Key::Tab);
    EXPECT_EQ(focused_name(), "Btn_Bind_MoveForward_Pad1");
    eng::Input::inject_key(Key::LeftShift, true);
    press(Key::Tab);
    eng::Input::inject_key(Key::LeftShift, false);
    EXPECT_EQ(focused_name(), "Btn_Bind_MoveForward_Pad0");
}

TEST_F(ControlsOnTheLevel, TheMouseRebindsAndAClashIsShownAndResolved) {
    press(Key::Escape);
    click(eng::find_object("Btn_Controls"));
    ASSERT_TRUE(page_open());
    // Fire's second key (F) becomes the right mouse button, which zooming had.
    click(slot("Fire", "_Key1"));
    ASSERT_TRUE(page()->Listening());
    eng::Input::inject_mouse_button(1, true);
    h.step();
    eng::Input::inject_mouse_button(1, false);
    h.step(2);
    EXPECT_EQ(Actions::slots("Fire", BindingDevice::Keyboard),
              (Actions::Slots{Key::Mouse0, Key::Mouse1}));
    EXPECT_EQ(Actions::slots("Zoom", BindingDevice::Keyboard), (Actions::Slots{Key::F, Key::Z}));
    EXPECT_NE(page()->StatusText->text.find("taken from Scope or zoom, which now has F"),
              std::string::npos)
        << page()->StatusText->text;
    // A left click while listening binds the left button (it does not press what is under it).
    click(slot("Reload", "_Key1"));
    ASSERT_TRUE(page()->Listening());
    click(slot("MedKit", "_Key0"));
    EXPECT_FALSE(page()->Listening());
    EXPECT_EQ(Actions::slots("Reload", BindingDevice::Keyboard),
              (Actions::Slots{Key::R, Key::Mouse0}));
    EXPECT_EQ(Actions::slots("Fire", BindingDevice::Keyboard)[0], Key::Mouse1);  // swapped in
    h.step();

    // A gamepad slot takes a gamepad button, Start included (its page key, Escape, does not
    // cancel here); a keyboard slot ignores the page key a gamepad button also presses.
    click(slot("MedKit", "_Pad0"));
    ASSERT_TRUE(page()->Listening());
    Actions::press_pad(eng::PadButton::Start, true);
    h.step();
    Actions::press_pad(eng::PadButton::Start, false);
    h.step(2);
    EXPECT_FALSE(page()->Listening());
    EXPECT_TRUE(page_open());
    EXPECT_EQ(Actions::slots("MedKit", BindingDevice::Gamepad)[0], Key::PadStart);
    EXPECT_EQ(Actions::slots("Pause", BindingDevice::Gamepad)[0], Key::None);
    click(slot("Grenade", "_Key1"));
    ASSERT_TRUE(page()->Listening());
    Actions::press_pad(eng::PadButton::A, true);
    h.step();
    Actions::press_pad(eng::PadButton::A, false);
    h.step();
    EXPECT_TRUE(page()->Listening());
    press(Key::Escape);
    EXPECT_FALSE(page()->Listening());

    click(eng::find_object("Btn_ResetControls"));
    EXPECT_EQ(Actions::slots("Fire", BindingDevice::Keyboard),
              (Actions::Slots{Key::Mouse0, Key::F}));
    EXPECT_EQ(Actions::slots("Zoom", BindingDevice::Keyboard),
              (Actions::Slots{Key::Mouse1, Key::Z}));
    EXPECT_EQ(slot("Fire", "_Key1")->get_component_in_children<eng::Text>()->text, "F");
}

TEST_F(ControlsOnTheLevel, LookSettingsReachTheDesktopLookAndTheCamera) {
    ASSERT_TRUE(TPS_Controls::myScript->PlayerCamera);
    auto* cam = TPS_Controls::myScript->PlayerCamera->get_component<eng::Camera>();
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(cam->field_of_view, 45);  // untouched settings: the game's own view
    EXPECT_FLOAT_EQ(Actions::look().mouse, 1);

    ViewSettings::SetMouseLookSpeed(6);
    ViewSettings::SetPadLookSpeed(1.5f);
    ViewSettings::SetInvertLook(true);
    ViewSettings::SetFieldOfView(60);
    TPS_Controls::myScript->PlayerCamFOV(45);
    h.step();
    EXPECT_FLOAT_EQ(Actions::look().mouse, 2);
    EXPECT_FLOAT_EQ(Actions::look().pad, 0.5f);
    EXPECT_TRUE(Actions::look().invert_y);
    EXPECT_FLOAT_EQ(cam->field_of_view, 60);
    // Zoomed views scale with it; the scope's magnification does not.
    TPS_Controls::myScript->ZoomInCam();
    h.run_for(0.5f);
    EXPECT_NEAR(cam->field_of_view, 25.0f * 60 / 45, 0.01f);
    TPS_Controls::myScript->SniperCall_In();
    EXPECT_FLOAT_EQ(cam->field_of_view, 5);

    // Values from outside the safe range read as its nearest end.
    struct Stored {
        float fov;
        float expect;
    };
    for (Stored s : {Stored{10, ViewSettings::kFovMin}, Stored{500, ViewSettings::kFovMax},
                     Stored{std::numeric_limits<float>::quiet_NaN(), ViewSettings::kFovDefault}}) {
        eng::Prefs::set_float("FieldOfView", s.fov);
        EXPECT_FLOAT_EQ(ViewSettings::FieldOfView(), s.expect) << s.fov;
    }
}

TEST(ControlsFromSettings, TheMenuOpensThePageAndEscapeBringsSettingsBack) {
    eng::test::Harness h;
    begin_run(h.engine());
    eng::Scenes::load("0_Menu");
    h.step();
    h.run_for(0.6f);
    auto press_button = [&](const std::string& name) {
        auto* o = eng::find_object(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(eng::ui::click(*o->get_component<eng::Button>())) << name << " is covered";
        h.step();
        h.run_for(0.5f);
    };
    auto shown = [](const std::string& name) {
        auto* o = eng::find_object(name);
        return o && o->active_in_hierarchy();
    };
    press_button("Btn_Settings");
    press_button("Btn_Controls");
    EXPECT_TRUE(shown("ControlsPage"));
    EXPECT_FALSE(shown("Settings"));
    eng::Input::inject_key(Key::Escape, true);
    h.step();
    eng::Input::inject_key(Key::Escape, false);
    h.step();
    h.run_for(0.6f);
    EXPECT_FALSE(shown("ControlsPage"));
    ASSERT_TRUE(shown("Settings"));
    EXPECT_FALSE(shown("MainMenu"));
    // Drawn at full size again, and its buttons take clicks.
    auto* body = eng::find_object("Settings")->find_child("Body");
    ASSERT_TRUE(body);
    EXPECT_NEAR(body->transform().local_scale().x, 1.0f, 0.05f);
    press_button("Btn_Controls");
    EXPECT_TRUE(shown("ControlsPage"));
}

// A level run driven by keys, recorded with the store it started from.
struct RecordedRebind {
    nlohmann::json doc;
    int shots = 0;
};

void drive_rebound_keys(eng::test::Harness& h, bool recording) {
    auto hold = [&](Key k, int frames) {
        eng::Input::inject_key(k, true);
        for (int f = 0; f < frames; ++f) {
            h.step();
            if (recording) eng::InputLog::note_frame(1.0f / 60);
        }
        eng::Input::inject_key(k, false);
        h.step();
        if (recording) eng::InputLog::note_frame(1.0f / 60);
    };
    hold(Key::T, 90);  // the rebound fire key
    hold(Key::F, 30);  // fire's old key
}

int replay_rebound_shots(const nlohmann::json& doc) {
    eng::test::Harness h;
    for (auto& row : doc["run"]["store"]) {
        eng::PrefsBackend::Value v;
        if (row[1] == "int") {
            v.type = eng::PrefsBackend::Type::Int;
            v.i = row[2].get<long long>();
        } else if (row[1] == "float") {
            v.type = eng::PrefsBackend::Type::Float;
            v.f = row[2].get<double>();
        } else {
            v.type = eng::PrefsBackend::Type::String;
            v.s = row[2].get<std::string>();
        }
        h.engine().prefs().write(row[0].get<std::string>(), v);
    }
    std::string err;
    EXPECT_TRUE(eng::InputLog::start_replay(doc, &err)) << err;
    begin_run(h.engine());
    EXPECT_TRUE(eng::Scenes::load("2_Military_Envi"));
    for (uint64_t f = 0; f < eng::InputLog::replay_frames(); ++f)
        h.engine().step(eng::InputLog::feed_next_frame(1.0f / 60));
    eng::InputLog::stop();
    return GameManager::myScript ? GameManager::myScript->ShootedBulletCount : -1;
}

TEST(ControlsReplay, ARecordedRunReplaysWithTheMappingItWasPlayedWith) {
    RecordedRebind rec;
    {
        eng::test::Harness h;
        begin_run(h.engine());
        StaticVariables::set_iHelpDone(1);
        StaticVariables::set_mi_CurrentLevel(2);
        StaticVariables::set_mi_SelectedGun(1);
        ASSERT_TRUE(Actions::rebind("Fire", BindingDevice::Keyboard, 1, Key::T).done);
        eng::InputLog::start_recording(
            {{"seed", 1}, {"store", eng::InputLog::store_rows(h.engine())}});
        ASSERT_TRUE(eng::Scenes::load("2_Military_Envi"));
        for (int f = 0; f < 30; ++f) {
            h.step();
            eng::InputLog::note_frame(1.0f / 60);
        }
        const int before = GameManager::myScript->ShootedBulletCount;
        drive_rebound_keys(h, true);
        rec.shots = GameManager::myScript->ShootedBulletCount;
        EXPECT_GT(rec.shots, before);
        rec.doc = eng::InputLog::recording();
        eng::InputLog::stop();
    }
    EXPECT_EQ(replay_rebound_shots(rec.doc), rec.shots);

    // The same keys on the default mapping (the store without the rebinding) play otherwise:
    // it is the recording's store that carries the mapping.
    nlohmann::json plain = rec.doc;
    nlohmann::json kept = nlohmann::json::array();
    for (auto& row : plain["run"]["store"])
        if (row[0] != Actions::store_key("Fire")) kept.push_back(row);
    ASSERT_LT(kept.size(), plain["run"]["store"].size());
    plain["run"]["store"] = kept;
    EXPECT_NE(replay_rebound_shots(plain), rec.shots);
}

}  // namespace

// The lessons and the help card name the keys the player has, not the defaults.
TEST(ControlsInTheLessons, HintsAndHelpNameTheBoundKeys) {
    eng::test::Harness h;
    EXPECT_EQ(HelpManager::HintText(2, false), "Press W to walk, S to back off");
    EXPECT_EQ(HelpManager::HintText(4, false), "Press the left mouse button to fire");
    ASSERT_TRUE(Actions::rebind("MoveForward", BindingDevice::Keyboard, 0, Key::I).done);
    ASSERT_TRUE(Actions::rebind("Fire", BindingDevice::Keyboard, 0, Key::T).done);
    ASSERT_TRUE(Actions::rebind("Crouch", BindingDevice::Keyboard, 0, Key::V).done);
    h.step();
    EXPECT_EQ(HelpManager::HintText(2, false), "Press I to walk, S to back off");
    EXPECT_NE(HelpManager::HintText(3, false).find("(V to get up)"), std::string::npos);
    EXPECT_EQ(HelpManager::HintText(4, false), "Press T to fire");
    EXPECT_EQ(HudPresentation::HelpFor(HudPresentation::Device::Keyboard)
                  .rfind("I walks, S backs off, the mouse looks, T fires.", 0),
              0u);
}
