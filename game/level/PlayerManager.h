#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace game {

// The player's health, every hit the player takes, the placement at the level start and the
// death routine.
class PlayerManager : public eng::Component {
public:
    static inline eng::Registered<PlayerManager> myScript;

    float PlayerHealth = 100.0f;
    eng::Ref<eng::GameObject> CameraHolderP;
    eng::Ref<eng::Text> Text_LF;
    float BloodAmount = 0;  // screen blood overlay, set on each hit

    void awake() override;
    void start() override;

    void PlayerDamage(float DamageValue);
    void SetPlayerPosition();
    void ResetGameFromVideo();
    void PlayerDieCallHold();
    void PlayerDieCall();
};

}  // namespace game
