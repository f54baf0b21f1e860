/*
 * Keeps a list of crosshairs and a reference to the chosen one. start() hides them all and shows
 * the one at `index`; the two Define methods change only activeCrosshair afterwards and leave the
 * visibility of the objects alone.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/weapons/Crosshair.h"

namespace game {

// Chooses which of several crosshairs is shown and active.
class CrosshairManager : public eng::Component {
public:
    static inline eng::Registered<CrosshairManager> instace;
    static CrosshairManager* GetInstance() { return instace.get(); }

    int index = 0;
    eng::Ref<Crosshair> activeCrosshair;
    std::vector<eng::Ref<Crosshair>> crosshairs;

    void awake() override { instace = this; }
    void start() override {
        for (auto& c : crosshairs)
            if (c) c->game_object().set_active(false);
        // With an index out of range or an empty slot, all stay hidden and activeCrosshair keeps
        // its value.
        if (index >= 0 && index < int(crosshairs.size()) && crosshairs[size_t(index)]) {
            crosshairs[size_t(index)]->game_object().set_active(true);
            activeCrosshair = crosshairs[size_t(index)];
        }
    }
    // An index outside the list changes nothing; an empty slot inside it empties activeCrosshair.
    void DefineCrosshairByIndex(int findIndex) {
        if (findIndex >= 0 && findIndex < int(crosshairs.size()))
            activeCrosshair = crosshairs[size_t(findIndex)];
    }
    // Takes the first object with this name; without a match the choice stays as it was.
    void DefineCrosshairByName(const std::string& name) {
        for (auto& c : crosshairs)
            if (c && c->game_object().name == name) {
                activeCrosshair = c;
                return;
            }
    }
};

}  // namespace game
