#pragma once
// The engine side of navigation: the current mesh of the engine. Components use navigation.h.
#include <memory>

#include "engine/core/engine.h"
#include "engine/nav/nav_mesh.h"

namespace eng {

// Holds the current navigation mesh; it is dropped when the active scene unloads.
class NavigationWorld : public Subsystem {
public:
    std::shared_ptr<NavMesh> mesh;
    void on_scene_unloading(Scene&) override { mesh.reset(); }
};

}  // namespace eng
