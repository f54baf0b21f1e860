#pragma once
#include "engine/core/object.h"

namespace game {

// The player's sound holder, kept across scene loads: the gunfire loop and the death sound,
// each an object with an audio source.
class SoundsManager : public eng::Component {
public:
    static inline eng::Registered<SoundsManager> myScript;

    eng::Ref<eng::GameObject> Sound_Bullet, Sound_Die;

    void awake() override;

    // Stops the gunfire loop.
    void StopAllSounds();
};

}  // namespace game
