/*
 * Translates SDL events and gamepad state into the engine's input. handle() takes events one at a
 * time, and end_frame() then reads sticks and triggers once, since their effect depends on where
 * they are held and for how long. The mouse has two modes, kept in captured_: free, it moves a
 * pointer and presses what is under it; captured, its motion turns the view and its left button
 * acts as the Mouse0 key. capture() is the one place that switches modes, so that a held button is
 * let go with the mouse.
 */
#include "engine/render/desktop_controls.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/input/touch_controls.h"
#include "engine/ui/ui.h"

namespace eng {

namespace {

// Scancodes name physical keys, so bindings keep their place on any keyboard layout. The ranges
// rely on Key listing its letters, digits and F keys in a row as SDL does: C is two past A in
// both. SDL puts 0 after 9, so it has its own case.
Key key_of(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return Key(int(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return Key(int(Key::Num1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return Key(int(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        default:
            return Key::None;
    }
}

// Gamepad buttons press the keys of their actions (the table lives with the actions).
bool pad_button_of(SDL_GameControllerButton b, PadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = PadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = PadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = PadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = PadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = PadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::DpadRight;
            return true;
        // Buttons without a counterpart leave out unset, so callers must check the result first.
        default:
            return false;
    }
}

constexpr float kStickDeadZone = 0.2f;
constexpr float kLookPixelsPerSecond = 900.0f;  // right stick fully over, as a mouse drag

// Scales the raw axis to -1..1 and zeroes small values, so a stick that rests off centre does not
// drift. The rest is not stretched: 8192 gives 0.25, while 3277 gives 0.1 and so 0. The clamp is
// for -32768, which lies just beyond -1.
float stick(SDL_GameController* pad, SDL_GameControllerAxis a) {
    float v = float(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
    return std::fabs(v) < kStickDeadZone ? 0.0f : std::fmax(-1.0f, std::fmin(1.0f, v));
}

}  // namespace

DesktopControls::DesktopControls() = default;

// The pad is closed before its subsystem shuts down. The check skips the shutdown when open()
// never started it.
DesktopControls::~DesktopControls() {
    if (pad_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad_));
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopControls::open(Window&, bool touch) {
    touch_ = touch;
    // Devices already plugged in arrive as "added" events.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Starts the clock here, so the first end_frame() measures from opening and not from SDL's
    // start.
    last_ticks_ = SDL_GetTicks64();
}

// Scales from SDL's window units to the window's own pixel size and turns y upwards. With 1280×720
// units over 2560×1440 pixels, (100, 50) becomes (200, 1340). A zero size falls back to a scale of
// 1.
Vec2 DesktopControls::to_screen(Window& window, int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window.native()), &ww, &wh);
    float sx = ww > 0 ? float(window.width()) / float(ww) : 1.0f;
    float sy = wh > 0 ? float(window.height()) / float(wh) : 1.0f;
    return {float(x) * sx, float(window.height()) - float(y) * sy};
}

void DesktopControls::capture(Window& window, bool on) {
    if (on == captured_) return;
    window.set_relative_mouse(on);
    // Keeps what the window reports and not what was asked, as relative mode can be refused.
    captured_ = window.relative_mouse();
    // Once the mouse is free, the button's release goes to the pointer instead, so a held Mouse0
    // has to be let go here or it would stay down.
    if (!captured_ && left_as_fire_) {
        Input::inject_key(Key::Mouse0, false);
        left_as_fire_ = false;
    }
}

void DesktopControls::drag_pads(Vec2 pixels) {
    drag_look_pads(pixels);
}

void DesktopControls::handle(Window& window, const void* ev) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(ev);
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Only real presses and releases count; the system's auto-repeat is dropped.
            if (e.key.repeat) return;
            Key k = key_of(e.key.keysym.scancode);
            if (k == Key::None) return;
            bool down = e.type == SDL_KEYDOWN;
            Input::inject_key(k, down);
            // Escape reaches the game as a key and also frees the mouse.
            if (down && k == Key::Escape) capture(window, false);
            return;
        }
        case SDL_MOUSEMOTION: {
            // SDL also reports touches as mouse events. Fingers have their own cases below, so
            // without this check each touch would count twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            if (captured_) {
                const LookTuning& t = Actions::look();
                // SDL's y grows downwards, so it is negated unless the player inverts it: moving
                // the mouse up by 10 gives yrel = -10 and a drag of +10 before t.mouse scales it.
                const float up = t.invert_y ? 1.0f : -1.0f;
                drag_pads(Vec2{float(e.motion.xrel), up * float(e.motion.yrel)} * t.mouse);
                return;
            }
            Input::inject_pointer_move(0, to_screen(window, e.motion.x, e.motion.y));
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vec2 pos = to_screen(window, e.button.x, e.button.y);
            if (e.button.button == SDL_BUTTON_LEFT) {
                // A left click captures the mouse only outside touch mode, with a look pad active,
                // time running and a press that opens the view at that point.
                if (down && !touch_ && !captured_ && any_look_pad_active() &&
                    Time::time_scale() > 0 && press_opens_view(pos)) {
                    // This click only hands the mouse to the view; it fires nothing.
                    capture(window, true);
                    // If the window refused, the click goes on as an ordinary pointer press.
                    if (captured_) return;
                }
                if (captured_ || (left_as_fire_ && !down)) {
                    Input::inject_key(Key::Mouse0, down);
                    // Remembers that Mouse0 is held, for capture() to release. The release of the
                    // click that captured the mouse also passes here and leaves this false.
                    left_as_fire_ = down;
                    return;
                }
                if (down)
                    Input::inject_pointer_down(0, pos);
                else
                    Input::inject_pointer_up(0, pos);
                return;
            }
            int b = e.button.button == SDL_BUTTON_RIGHT    ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
            // Other buttons got -1 above and are ignored.
            if (b > 0) Input::inject_mouse_button(b, down);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Positions come as 0..1 of the window, from its top.
            const Vec2 pos{e.tfinger.x * float(window.width()),
                           (1.0f - e.tfinger.y) * float(window.height())};
            touch_finger(e.type == SDL_FINGERDOWN ? FingerPhase::Down
                         : e.type == SDL_FINGERUP ? FingerPhase::Up
                                                  : FingerPhase::Move,
                         uint64_t(e.tfinger.fingerId), pos);
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // With flipped scrolling SDL reports the opposite sign, and this turns it back.
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::inject_scroll(Vec2{float(e.wheel.x), float(e.wheel.y)} * sign);
            return;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released elsewhere never come back: let go of everything.
                capture(window, false);
                Input::reset();
            }
            return;
        case SDL_CONTROLLERDEVICEADDED:
            // One pad is used at a time; another plugged in while it is open is ignored.
            if (!pad_) {
                pad_ = SDL_GameControllerOpen(e.cdevice.which);
                // The added event carries a device index but the removed event an instance id, so
                // the id is looked up now to recognise this pad when it goes.
                if (pad_)
                    pad_id_ = SDL_JoystickInstanceID(
                        SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(pad_)));
                Input::set_gamepad_connected(pad_ != nullptr);
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && e.cdevice.which == pad_id_) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(pad_));
                pad_ = nullptr;
                pad_id_ = -1;
                Input::set_gamepad_connected(false);
                // Buttons held on a pad that is gone send no release, so all input is let go.
                Input::reset();
            }
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            if (pad_button_of(SDL_GameControllerButton(e.cbutton.button), b))
                Actions::press_pad(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        }
        default:
            return;
    }
}

// Runs once after the frame's events. First it frees the mouse when the view can no longer use it,
// then it reads the pad, if there is one.
void DesktopControls::end_frame(Window& window) {
    uint64_t now = SDL_GetTicks64();
    float dt = float(now - last_ticks_) / 1000.0f;
    last_ticks_ = now;
    // A page with buttons (pause, revive, results, help) gets the pointer back.
    if (captured_ && (!any_look_pad_active() || Time::time_scale() <= 0 || !window.has_focus() ||
                      page_over_view()))
        capture(window, false);

    auto* pad = static_cast<SDL_GameController*>(pad_);
    if (!pad) return;
    float lx = stick(pad, SDL_CONTROLLER_AXIS_LEFTX), ly = stick(pad, SDL_CONTROLLER_AXIS_LEFTY);
    // The axes are set while the stick is off centre and released once on its return, so a resting
    // stick does not keep overriding other sources. SDL's stick y grows downwards, hence -ly.
    if (lx != 0 || ly != 0) {
        Input::inject_axis("Horizontal", lx);
        Input::inject_axis("Vertical", -ly);
        stick_moved_ = true;
    } else if (stick_moved_) {
        Input::release_axis("Horizontal");
        Input::release_axis("Vertical");
        stick_moved_ = false;
    }
    float rx = stick(pad, SDL_CONTROLLER_AXIS_RIGHTX), ry = stick(pad, SDL_CONTROLLER_AXIS_RIGHTY);
    if (rx != 0 || ry != 0) {
        const LookTuning& t = Actions::look();
        const float up = t.invert_y ? 1.0f : -1.0f;
        // Speed times frame time: fully right for 1/60 s drags 15 pixels, before t.pad scales it.
        // The time is capped at 0.1 s, so a long stall turns the view by at most 90 such pixels.
        drag_pads(Vec2{rx, up * ry} * kLookPixelsPerSecond * t.pad * std::fmin(dt, 0.1f));
    }
    // Right trigger fires, left trigger zooms.
    const SDL_GameControllerAxis triggers[2] = {SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                                                SDL_CONTROLLER_AXIS_TRIGGERLEFT};
    const PadButton buttons[2] = {PadButton::RightTrigger, PadButton::LeftTrigger};
    // Triggers are axes from 0 to 32767, so a pull of about half counts as a press. Only changes
    // are sent on, giving one press and one release per pull.
    for (int i = 0; i < 2; ++i) {
        bool down = SDL_GameControllerGetAxis(pad, triggers[i]) > 16000;
        if (down != trigger_down_[i]) {
            Actions::press_pad(buttons[i], down);
            trigger_down_[i] = down;
        }
    }
}

}  // namespace eng
