/*
 * Keeps a top-down map in step with the scene. Markers come in through Track, either from their
 * own start or from the sweep in awake, and end up in dots_, which pairs a marker with its dot
 * object. FitTo sets the world window that MapPoint and AddArea convert through; footprints are
 * converted once, when added, so the window has to be settled before them. Dots and the player
 * arrow are converted again in late_update, which also recolours them and drops the dots of
 * markers that are gone.
 */
#include "game/hud/Minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

namespace game {

void MinimapMarker::start() {
    // With no map registered yet this does nothing; the sweep in awake picks the marker up later.
    if (auto map = Minimap::myScript.ref()) map->Track(*this);
}

void Minimap::awake() {
    myScript = this;
    EnsureLayers();
    // Markers that started before the map existed.
    for (auto* m : eng::find_objects_of_type<MinimapMarker>(false))
        if (m->started()) Track(*m);
}

void Minimap::EnsureLayers() {
    // areas_ doubles as the built flag, so the calls from awake, Track and AddArea build the
    // layers once.
    if (areas_) return;
    auto* self = &game_object();
    auto layer_child = [&](const char* name) {
        eng::GameObject* o = self->scene().create(name, &self->transform());
        o->layer = self->layer;
        o->add_component<eng::RectTransform>()->fill_parent();
        return o;
    };
    // Footprints below, dots above.
    areas_ = layer_child("Areas");
    markers_ = layer_child("Markers");
    // NewDot parents to markers_, so the arrow has to come after that layer.
    PlayerArrow = NewDot("PlayerArrow", {14, 14}, swatch(Swatch::MapPlayer));
}

void Minimap::Track(MinimapMarker& marker) {
    EnsureLayers();
    // A marker can arrive both from its start and from the sweep in awake; this keeps it to one
    // dot.
    for (auto& d : dots_)
        if (d.marker.get() == &marker) return;
    eng::GameObject* dot = NewDot("Marker_" + marker.game_object().name, {marker.size, marker.size},
                                  swatch(marker.kind));
    dots_.push_back({&marker, dot});
}

eng::GameObject* Minimap::NewDot(const std::string& name, eng::Vec2 size, eng::Color color) {
    eng::GameObject* o = game_object().scene().create(name, &markers_->transform());
    o->layer = game_object().layer;
    auto* rt = o->add_component<eng::RectTransform>();
    // With both anchors at the middle, an anchored position is an offset from the map's centre,
    // the form MapPoint returns.
    rt->anchor_min = rt->anchor_max = {0.5f, 0.5f};
    rt->size_delta = size;
    auto* img = o->add_component<eng::Image>();
    img->color = color;
    img->raycast_target = false;
    return o;
}

eng::Vec2 Minimap::MapSize() const {
    auto* rt = get_component<eng::RectTransform>();
    return rt ? rt->size_delta : eng::Vec2{240, 240};
}

void Minimap::FitTo(eng::Vec2 lo, eng::Vec2 hi) {
    eng::Vec2 centre = (lo + hi) * 0.5f;
    // The longer side sets both axes. A box from (-40, -10) to (60, 30) has centre (10, 10) and
    // half = 50 * 1.08 + 2 = 56, so the map shows -46 to 66 on both axes.
    float half = std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f * 1.08f + 2.0f;
    WorldMin = centre - eng::Vec2{half, half};
    WorldMax = centre + eng::Vec2{half, half};
}

eng::Vec2 Minimap::MapPoint(const eng::Vec3& world) const {
    // The floor keeps the division below from dividing by zero when the window has no extent.
    const eng::Vec2 span = glm::max(WorldMax - WorldMin, eng::Vec2{1e-3f, 1e-3f});
    const eng::Vec2 map = MapSize();
    eng::Vec2 u = (eng::Vec2{world.x, world.z} - WorldMin) / span;  // 0..1 across the map
    // Clamping does not repair a NaN, so a position that is not finite goes to the middle of the
    // map instead.
    if (!std::isfinite(u.x) || !std::isfinite(u.y)) u = {0.5f, 0.5f};
    u = glm::clamp(u, eng::Vec2{0, 0}, eng::Vec2{1, 1});
    // With a window of -50 to 50 and a map 240 wide, world x 25 gives u = 0.75 and lands 60 units
    // right of the centre.
    return (u - eng::Vec2{0.5f, 0.5f}) * map;
}

void Minimap::AddArea(const eng::Vec3& centre, const eng::Vec3& size, float yaw, eng::Color color) {
    const eng::Vec2 span = glm::max(WorldMax - WorldMin, eng::Vec2{1e-3f, 1e-3f});
    const eng::Vec2 scale = MapSize() / span;
    EnsureLayers();
    eng::GameObject* o = game_object().scene().create("Area", &areas_->transform());
    o->layer = game_object().layer;
    auto* rt = o->add_component<eng::RectTransform>();
    rt->anchor_min = rt->anchor_max = {0.5f, 0.5f};
    // Thin blocks keep at least one canvas unit. At 240 units for 100 of world the scale is 2.4,
    // so a wall 0.2 thick would come to 0.48 and is drawn as 1.
    rt->size_delta = {std::max(size.x * scale.x, 1.0f), std::max(size.z * scale.y, 1.0f)};
    rt->set_anchored_position(MapPoint(centre));
    // The map's up is the world's +z, so a turn to the right is clockwise on the map.
    o->transform().set_local_euler_angles({0, 0, -yaw});
    auto* img = o->add_component<eng::Image>();
    img->color = color;
    img->raycast_target = false;
}

void Minimap::late_update() {
    if (!Player) Player = eng::find_with_tag("Player");
    // The palette follows the setting at once, also while the pause page changes it.
    const ColourVision vision = Accessibility::Vision();
    auto paint = [vision](eng::GameObject& o, Swatch s) {
        if (auto* img = o.get_component<eng::Image>()) img->color = swatch_in(vision, s);
    };
    if (PlayerArrow) {
        const bool shown = bool(Player);
        paint(*PlayerArrow, Swatch::MapPlayer);
        PlayerArrow->set_active(shown);
        if (shown) {
            eng::Transform& pt = Player->transform();
            PlayerArrow->get_component<eng::RectTransform>()->set_anchored_position(
                MapPoint(pt.position()));
            const eng::Vec3 f = pt.forward();
            // Measured from +z towards +x: facing +z gives 0, facing +x gives 90.
            const float heading = std::atan2(f.x, f.z) * eng::kRad2Deg;
            // The heading is subtracted because a positive z turn runs anticlockwise on the
            // canvas; 45 is a fixed offset, so facing +z gives 45 and facing +x gives -45.
            PlayerArrow->transform().set_local_euler_angles({0, 0, 45 - heading});
        }
    }
    // Has to run before the loop below, which uses d.marker without testing it.
    std::erase_if(dots_, [](Dot& d) {
        if (d.marker) return false;
        eng::destroy(d.dot);
        return true;
    });
    for (auto& d : dots_) {
        if (!d.dot) continue;
        const bool shown = d.marker->isActive && d.marker->game_object().active_in_hierarchy();
        if (d.dot->active_self() != shown) d.dot->set_active(shown);
        // A hidden dot is neither moved nor painted; it catches up in the same frame it is shown
        // again.
        if (!shown) continue;
        d.dot->get_component<eng::RectTransform>()->set_anchored_position(
            MapPoint(d.marker->transform().position()));
        paint(*d.dot, d.marker->kind);
    }
}

int Minimap::ShownDots() const {
    // The player arrow is not in dots_, so it is not counted.
    int n = 0;
    for (auto& d : dots_)
        if (d.marker && d.dot && d.dot->active_self()) ++n;
    return n;
}

const eng::GameObject* Minimap::DotOf(const MinimapMarker& marker) const {
    for (auto& d : dots_)
        if (d.marker.get() == &marker) return d.dot.get();
    return nullptr;
}

}  // namespace game
