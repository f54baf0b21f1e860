#pragma once
#include <vector>

#include "engine/core/object.h"
#include "game/ui/ColourVision.h"

namespace eng {
class Image;
}

namespace game {

// Puts its object on the HUD minimap as a dot while `isActive` is on, coloured by what it is
// (in the colour-vision setting's palette); removing the component takes the dot off the map.
class MinimapMarker : public eng::Component {
public:
    bool isActive = true;
    Swatch kind = Swatch::MapSoldier;
    float size = 14;  // canvas units

    void start() override;
};

// A top-down map of the level in a corner of the HUD: the level's blocks as grey footprints,
// the player as an arrow turned the way it faces, and a dot per marker.
class Minimap : public eng::Component {
public:
    static inline eng::Registered<Minimap> myScript;

    // The world area (x, z) the map shows; set before footprints are added.
    eng::Vec2 WorldMin{-50, -50}, WorldMax{50, 50};
    eng::Ref<eng::GameObject> Player;  // found by the tag "Player" when not set
    eng::Ref<eng::GameObject> PlayerArrow;

    void awake() override;
    void late_update() override;

    void Track(MinimapMarker& marker);
    // Fits the shown area around the box from `lo` to `hi` (x, z) with a margin, kept square.
    void FitTo(eng::Vec2 lo, eng::Vec2 hi);
    // A block's footprint: `centre` and `size` in world units, turned `yaw` degrees.
    void AddArea(const eng::Vec3& centre, const eng::Vec3& size, float yaw, eng::Color color);
    // Where a world position lies on the map, in canvas units from the map's centre, clamped to
    // the map's edge.
    eng::Vec2 MapPoint(const eng::Vec3& world) const;
    // Dots shown now (for checks).
    int ShownDots() const;
    const eng::GameObject* DotOf(const MinimapMarker& marker) const;

private:
    struct Dot {
        eng::Ref<MinimapMarker> marker;
        eng::Ref<eng::GameObject> dot;
    };
    eng::Vec2 MapSize() const;
    // The holders of footprints and dots, made on first need (a map may be filled before it
    // wakes, while its scene is still being built).
    void EnsureLayers();
    eng::GameObject* NewDot(const std::string& name, eng::Vec2 size, eng::Color color);
    std::vector<Dot> dots_;
    eng::Ref<eng::GameObject> areas_, markers_;
};

}  // namespace game
