#pragma once
// The subsystem behind eng::Input. Public so the windowed front-end and the UI can reach it.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace eng {

class InputSystem : public Subsystem {
public:
    static InputSystem& get();  // of the current engine, created on first use

    void run(Phase phase, float dt) override;

    struct Pointer {
        int id = 0;
        Vec2 position{0, 0};
        Vec2 previous{0, 0};
        bool down = false;
        bool began = false;
        bool ended = false;
    };

    // State of the frame
    std::array<bool, size_t(Key::Count)> held{}, went_down{}, went_up{};
    std::vector<Pointer> pointers;  // down now, or released this frame
    std::vector<PointerChange> changes;
    Vec2 mouse{0, 0};
    Vec2 scroll{0, 0};
    bool gamepad = false;  // a gamepad is connected

    struct Axis {
        float value = 0;
        float raw = 0;
        bool injected = false;
        float injected_value = 0;
    };
    std::map<std::string, Axis, std::less<>> axes;
    Axis* find_axis(std::string_view name);

    // Pending injections
    struct Pending {
        enum class Kind { Key, PointerDown, PointerMove, PointerUp, Scroll, Reset } kind;
        Key key = Key::None;
        bool down = false;
        int id = 0;
        Vec2 position{0, 0};
    };
    std::vector<Pending> pending;
    // Between the input sampling and the end of a frame: injections now come from game code.
    bool in_frame = false;

private:
    void apply(const Pending& p);
    Pointer* find_pointer(int id);
};

}  // namespace eng
