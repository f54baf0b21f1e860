/*
 * Keeps one process-wide table of layer names, indexed by layer number, and builds bit masks from
 * those names. Lookups scan the table under a single mutex, and add() is what changes it after its
 * first use.
 */
#include "engine/physics/layers.h"

#include <array>
#include <mutex>

#include "engine/core/log.h"

namespace eng {

namespace {
std::mutex g_mutex;
std::array<std::string, 32>& layer_name_table() {
    static std::array<std::string, 32> t = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        a[8] = "Player";
        a[9] = "Enemy";
        a[10] = "Guns";
        a[11] = "Barrier";
        a[12] = "Ground";
        return a;
    }();
    return t;
}
}  // namespace

int Layers::name_to_layer(std::string_view name) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto& t = layer_name_table();
    // Unnamed slots are skipped, so an empty name gives -1 and not slot 3.
    for (int i = 0; i < 32; ++i)
        if (!t[size_t(i)].empty() && t[size_t(i)] == name) return i;
    return -1;
}

std::string Layers::layer_to_name(int layer) {
    if (layer < 0 || layer >= 32) return {};
    std::lock_guard<std::mutex> lock(g_mutex);
    return layer_name_table()[size_t(layer)];
}

int Layers::add(std::string_view name) {
    if (name.empty()) return -1;
    if (int existing = name_to_layer(name); existing >= 0) return existing;
    // Locked only after name_to_layer() has returned, because that call takes the same
    // non-recursive mutex.
    std::lock_guard<std::mutex> lock(g_mutex);
    auto& t = layer_name_table();
    // Slots 3, 6 and 7 are unnamed but never handed out; the first free one at the start is 13.
    for (int i = 8; i < 32; ++i)
        if (t[size_t(i)].empty()) {
            t[size_t(i)] = std::string(name);
            return i;
        }
    Log::error(str("no free layer for '", name, "'"));
    return -1;
}

LayerMask Layers::mask(std::initializer_list<std::string_view> names) {
    // "Player" (8) and "Enemy" (9) give 0x100 | 0x200 = 0x300.
    LayerMask m = 0;
    for (auto n : names) {
        int l = name_to_layer(n);
        if (l < 0)
            Log::warning(str("unknown layer '", n, "' left out of a mask"));
        else
            m |= 1u << l;
    }
    return m;
}

}  // namespace eng
