#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

// A set of layers, one bit per layer (bit n = layer n).
using LayerMask = uint32_t;

// Named layers 0..31. The first few are fixed: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2,
// "Water" 4, "UI" 5. The names a game usually needs are registered up front ("Player" 8,
// "Enemy" 9, "Guns" 10, "Barrier" 11, "Ground" 12); more can be added at run time. The table is
// shared by every engine in the process.
class Layers {
public:
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr LayerMask kAll = 0xffffffffu;
    static constexpr LayerMask kDefaultRaycast = ~(1u << kIgnoreRaycast);

    // Layer number of a name, or -1 when no layer has that name.
    static int name_to_layer(std::string_view name);
    // Name of a layer, or "" for an unnamed or out-of-range layer.
    static std::string layer_to_name(int layer);
    // Gives a name to the first free layer (8..31) and returns it; returns the existing layer if
    // the name is known, -1 if every layer is taken or the name is empty.
    static int add(std::string_view name);
    // Mask of the named layers; unknown names are skipped with a warning.
    static LayerMask mask(std::initializer_list<std::string_view> names);
    static LayerMask bit(int layer) { return (layer >= 0 && layer < 32) ? (1u << layer) : 0u; }
};

}  // namespace eng
