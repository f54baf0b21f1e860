#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/input/actions.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"

namespace game {

// The Controls page: every action with its two keyboard-and-mouse slots and its two gamepad
// slots, and the look settings beside them. A slot is rebound by choosing it (a click, or Return
// on the focused slot) and pressing the new key, mouse button or gamepad button; Escape cancels.
// A key that another action holds moves over, and that action takes the slot's previous key
// (or is left unbound there, shown as "none"); the line under the table says which.
class ControlsPage : public eng::Component {
public:
    struct Slot {
        std::string action;
        eng::BindingDevice device = eng::BindingDevice::Keyboard;
        int index = 0;
        eng::Ref<eng::Text> text;
        eng::Ref<eng::Selectable> button;
    };
    std::vector<Slot> slots;
    eng::Ref<eng::GameObject> Overlay;  // "Press a key for ..." while a slot listens
    eng::Ref<eng::Text> OverlayText;
    eng::Ref<eng::Text> StatusText;
    std::function<void()> on_back;  // after the page has closed

    void Listen(size_t slot);  // the slot waits for a key
    bool Listening() const { return listening_ >= 0; }
    void Refresh();  // every slot shows its binding
    void ResetToDefaults();
    void Close();  // closes at the next frame (the key that asked is spent by then)

    void on_enable() override;
    void update() override;

private:
    void take(eng::Key k);
    void stop_listening(const std::string& status);
    long listening_ = -1;
    uint64_t listen_frame_ = 0;
    uint64_t overlay_off_frame_ = 0;  // the overlay stays one frame after the key is taken
    bool overlay_pending_off_ = false;
    long refocus_ = -1;  // the slot to focus again when the overlay goes (keyboard use only)
    bool closing_ = false;
};

// Builds the page, hidden, under `root`. `backdrop` is the page's colour; `on_back` runs after
// its Back button closed it (the caller shows the page it came from).
eng::GameObject* build_controls_page(eng::Scene& s, eng::Transform* root, eng::Color backdrop,
                                     std::function<void()> on_back);

}  // namespace game
