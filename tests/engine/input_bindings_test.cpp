// Bindings by name: rebinding through the store, the clash rule, and damaged stored bindings,
// with keys arriving as the window's device events.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/desktop.h"
#include "support/harness.h"
#include "support/window_events.h"

namespace {

using eng::Actions;
using eng::BindingDevice;
using eng::Key;

// Keys arrive through the window's event pump.
class BindingsThroughWindow : public eng::test::WindowEvents {
protected:
    // Presses a key for one frame and tells which of the named actions went down.
    std::vector<std::string> tap(SDL_Scancode code) {
        // The down state belongs to the frame of the press, so the actions are read between the
        // two frame() calls. The release gets a frame of its own, so the next tap starts with the
        // key up.
        key(code, true);
        frame();
        std::vector<std::string> down;
        for (auto name : Actions::names())
            if (Actions::down(name)) down.emplace_back(name);
        key(code, false);
        frame();
        return down;
    }
};

using BoundNames = std::vector<std::string>;

TEST_F(BindingsThroughWindow, AReboundKeyFiresItsActionAndTheOldKeyNoLonger) {
    EXPECT_EQ(tap(SDL_SCANCODE_R), BoundNames{"Reload"});
    EXPECT_EQ(tap(SDL_SCANCODE_T), BoundNames{});
    ASSERT_TRUE(Actions::rebind("Reload", BindingDevice::Keyboard, 0, Key::T).done);
    EXPECT_EQ(tap(SDL_SCANCODE_T), BoundNames{"Reload"});
    EXPECT_EQ(tap(SDL_SCANCODE_R), BoundNames{});

    // Movement is bound the same way: the axis follows the new key only.
    ASSERT_TRUE(Actions::rebind("MoveForward", BindingDevice::Keyboard, 0, Key::I).done);
    key(SDL_SCANCODE_W, true);
    frame();
    // W is held here, yet the axis stays at zero because MoveForward has given that key up.
    EXPECT_EQ(eng::Input::get_axis_raw("Vertical"), 0.0f);
    key(SDL_SCANCODE_W, false);
    key(SDL_SCANCODE_I, true);
    frame();
    EXPECT_EQ(eng::Input::get_axis_raw("Vertical"), 1.0f);
    key(SDL_SCANCODE_I, false);
    frame();

    // Kept in the store by name: a fresh read (the next engine on this store) sees it.
    EXPECT_EQ(eng::Prefs::get_string(Actions::store_key("Reload")), "t,none|pad x,none");
    Actions::reset_to_defaults();
    EXPECT_EQ(tap(SDL_SCANCODE_R), BoundNames{"Reload"});
    // A reset removes the stored entry instead of writing the defaults into it.
    EXPECT_FALSE(eng::Prefs::has_key(Actions::store_key("Reload")));
}

TEST_F(BindingsThroughWindow, AGamepadButtonPressesOnlyTheActionBoundToIt) {
    // In play (no page with focus) the button is its own key: A no longer also presses Return.
    ASSERT_TRUE(Actions::rebind("Grenade", BindingDevice::Gamepad, 0, Key::PadA).done);
    Actions::press_pad(eng::PadButton::A, true);
    // The press shows in the action states once a frame has run.
    frame();
    EXPECT_TRUE(Actions::down("Grenade"));
    EXPECT_FALSE(Actions::down("Submit"));
    EXPECT_FALSE(eng::Input::get_key(Key::Return));
    Actions::press_pad(eng::PadButton::A, false);
    frame();
    EXPECT_FALSE(Actions::held("Grenade"));
}

// One rebind and its expected outcome. `other` is empty both when the key was free and when it sat
// in another slot of the same action, since no second action is affected.
struct ClashCase {
    const char* name;
    const char* action;
    BindingDevice device;
    int slot;
    Key key;
    const char* other;  // the action that had the key ("" for none)
    Key other_now;      // what it has in that slot afterwards
};

class RebindClash : public ::testing::TestWithParam<ClashCase> {};

TEST_P(RebindClash, TheOtherActionTakesTheSlotsOldKeyOrIsLeftUnbound) {
    eng::test::Harness h;
    const ClashCase& c = GetParam();
    // Read before the rebind, which overwrites the slot; this is the key the other action should
    // receive.
    const Key old = Actions::slots(c.action, c.device)[size_t(c.slot)];
    Actions::Change r = Actions::rebind(c.action, c.device, c.slot, c.key);
    ASSERT_TRUE(r.done) << r.error;
    EXPECT_EQ(r.other, c.other);
    EXPECT_EQ(Actions::slots(c.action, c.device)[size_t(c.slot)], c.key);
    // Tests the first character, so an empty name skips the checks on a second action.
    if (*c.other) {
        EXPECT_EQ(r.other_now, c.other_now);
        auto theirs = Actions::slots(c.other, c.device);
        EXPECT_EQ(std::count(theirs.begin(), theirs.end(), c.key), 0);
        // In a swap the displaced key must now be among the other action's slots. When the target
        // slot was empty there is nothing to hand over, and `other_now` is None.
        if (c.other_now != Key::None) {
            EXPECT_NE(std::find(theirs.begin(), theirs.end(), old), theirs.end());
        }
    }
    // No key is ever bound twice.
    std::vector<Key> all;
    for (auto name : Actions::names())
        for (Key k : Actions::bound(name)) all.push_back(k);
    // Sorting puts equal keys side by side, so adjacent_find sees any duplicate. This relies on
    // bound() leaving out empty slots, as several None entries would count as one.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

// In the first case Fire's second slot holds F and asks for R, so Reload, which had R, ends up
// with F. In the second, Reload's second slot is empty, so Grenade loses G and gets nothing back.
// In the fourth, Fire asks for F in its first slot while F is in its second, so the two slots
// trade and no other action is named.
INSTANTIATE_TEST_SUITE_P(
    Bindings, RebindClash,
    ::testing::Values(ClashCase{"SwapsWithTheOther", "Fire", BindingDevice::Keyboard, 1, Key::R,
                                "Reload", Key::F},
                      ClashCase{"AnEmptySlotLeavesTheOtherUnbound", "Reload",
                                BindingDevice::Keyboard, 1, Key::G, "Grenade", Key::None},
                      ClashCase{"AFreeKeyTouchesNoOne", "MedKit", BindingDevice::Keyboard, 0,
                                Key::Q, "", Key::None},
                      ClashCase{"TheActionsOwnOtherSlotTradesPlaces", "Fire",
                                BindingDevice::Keyboard, 0, Key::F, "", Key::None},
                      ClashCase{"GamepadButtonsSwapToo", "MedKit", BindingDevice::Gamepad, 0,
                                Key::PadY, "Zoom", Key::None}),
    [](const auto& info) { return std::string(info.param.name); });

// Five refusals: a pad button for the keyboard, a key for the gamepad, F11, slot 2 where only 0
// and 1 exist, and the name "Jump". A refused rebind must leave both the live binding and the
// store as they were, which the last two checks confirm for Fire.
TEST(Rebind, RefusesWhatCannotBeBound) {
    eng::test::Harness h;
    EXPECT_FALSE(Actions::rebind("Fire", BindingDevice::Keyboard, 0, Key::PadA).done);
    EXPECT_FALSE(Actions::rebind("Fire", BindingDevice::Gamepad, 0, Key::F).done);
    EXPECT_FALSE(Actions::rebind("Fire", BindingDevice::Keyboard, 0, Key::F11).done);
    EXPECT_FALSE(Actions::rebind("Fire", BindingDevice::Keyboard, 2, Key::Q).done);
    EXPECT_FALSE(Actions::rebind("Jump", BindingDevice::Keyboard, 0, Key::Q).done);
    EXPECT_EQ(Actions::describe("Fire", BindingDevice::Keyboard), "left mouse button or F");
    EXPECT_FALSE(eng::Prefs::has_key(Actions::store_key("Fire")));
}

struct DamagedCase {
    const char* name;
    const char* stored;
};

class DamagedBinding : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedBinding, FallsBackToTheDefaultWithAWarning) {
    eng::test::Harness h;
    eng::Log::capture(true);
    eng::Log::clear_captured();
    // Written straight to the store, past the checks in rebind(), while the engine is already
    // running; the bindings must pick it up from there.
    eng::Prefs::set_string(Actions::store_key("Reload"), GetParam().stored);
    h.step();
    EXPECT_EQ(Actions::slots("Reload", BindingDevice::Keyboard),
              (Actions::Slots{Key::R, Key::None}));
    // A fault in one half discards the whole entry. With "t,none|r,none" the keyboard half is
    // readable, yet Reload goes back to R and not to T.
    EXPECT_EQ(Actions::slots("Reload", BindingDevice::Gamepad),
              (Actions::Slots{Key::PadX, Key::None}));
    EXPECT_FALSE(Actions::held("Reload"));
    EXPECT_TRUE(eng::Log::contains("Controls.Reload")) << GetParam().stored;
    // Every other action keeps its own default.
    EXPECT_EQ(Actions::slots("Fire", BindingDevice::Keyboard),
              (Actions::Slots{Key::Mouse0, Key::F}));
    // Capture is global to the log, so it is switched off again before the next test.
    eng::Log::capture(false);
}

// Some entries are malformed, such as three slots or no gamepad half. Others parse well but break
// a binding rule: "f,none" asks for the F that Fire holds by default, and "t,t" names one key
// twice.
INSTANTIATE_TEST_SUITE_P(Bindings, DamagedBinding,
                         ::testing::Values(DamagedCase{"Garbage", "\x01\xff not a binding"},
                                           DamagedCase{"UnknownKey", "warp,none|pad x,none"},
                                           DamagedCase{"PadButtonOnTheKeyboard",
                                                       "pad a,none|pad x,none"},
                                           DamagedCase{"KeyOnTheGamepad", "t,none|r,none"},
                                           DamagedCase{"ThreeSlots", "t,u,v|pad x,none"},
                                           DamagedCase{"NoGamepadPart", "t,none"},
                                           DamagedCase{"TheSameKeyTwice", "t,t|pad x,none"},
                                           DamagedCase{"AKeyAnotherActionHas", "f,none|pad x,none"},
                                           DamagedCase{"TheWindowsKey", "f11,none|pad x,none"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rebind, AStoredValueOfAnotherTypeReadsAsTheDefault) {
    eng::test::Harness h;
    // An integer under a key that is read as text yields the default, so Fire keeps both of its
    // keyboard bindings.
    eng::Prefs::set_int(Actions::store_key("Fire"), 7);
    h.step();
    EXPECT_EQ(Actions::describe("Fire", BindingDevice::Keyboard), "left mouse button or F");
}

}  // namespace
