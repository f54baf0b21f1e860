#pragma once
#include "engine/core/object.h"

namespace game {

// The player's sound holder: gunfire loop and death sound, each an object with a sound source.
class SoundsManager : public eng::Component {
public:
    static inline eng::Ref<SoundsManager> myScript;

    eng::Ref<eng::GameObject> Sound_Bullet, Sound_Die;

    void awake() override { myScript = this; }

    // Stops the gunfire loop.
    void StopAllSounds();
};

}  // namespace game
