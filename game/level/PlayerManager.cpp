/*
 * Keeps the player's health from level start to death. SetPlayerPosition places the player once
 * the level manager has chosen a start point; PlayerDamage then lowers the health, and at zero
 * asks the HUD for a revive. From there ResetGameFromVideo gives health back and restarts the
 * timer, or PlayerDieCallHold fails the level through the game manager.
 */
#include "game/level/PlayerManager.h"

#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigidbody.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/TimerScript.h"
#include "game/player/FreeCameraLook.h"
#include "game/player/TPS_Controls.h"
#include "game/services/Services.h"
#include "game/state/StaticVariables.h"

namespace game {

void PlayerManager::awake() {
    myScript = this;
    PlayerHealth = 100.0f;
    // The agent stays off until SetPlayerPosition has moved the player to the start point, so
    // navigation does not act on the position from before.
    if (auto* agent = get_component<eng::NavAgent>()) agent->set_enabled(false);
}

void PlayerManager::start() {
    invoke("MakeKinematic", 1.0f, [this] {
        if (auto* rb = get_component<eng::Rigidbody>()) rb->is_kinematic = true;
    });
}

void PlayerManager::PlayerDamage(float DamageValue) {
    auto timer = TimerScript::myScript.ref();
    // Health of zero stops further hits, so the revive is not asked for again by later damage; a
    // stopped timer also means no damage.
    if (!(PlayerHealth > 0) || (timer && !timer->Is_RunTimer)) return;
    // A level that has ended, won or lost, hurts nobody: the result page is not a battlefield.
    if (auto gm = GameManager::myScript.ref(); gm && (gm->CurrentGameState == GameStates::At_LC ||
                                                      gm->CurrentGameState == GameStates::At_LF))
        return;
    float damage = DamageValue;
    // On level 1 a hit costs 2 whatever its strength, so full health lasts 50 hits and the
    // strong-hit reaction below is not reached.
    if (StaticVariables::mi_CurrentLevel() == 1) damage = 2.0f;
    if (damage > 20.0f)
        if (auto pc = TPS_Controls::myScript.ref()) pc->HitCall_IN(1);
    PlayerHealth -= damage;
    BloodAmount = 0.35f;
    services::PlayEffect("hit", transform().position(), 0.7f);
    if (PlayerHealth <= 0) {
        // Clamped so that the 50 points from the video count in full: a hit of 30 at health 10
        // leaves 0, not -20, and the player returns with 50.
        PlayerHealth = 0;
        if (auto hud = PlayAreaManager::myScript.ref()) {
            hud->_isHealthBased = true;
            hud->Call_Revive();
        }
    }
}

void PlayerManager::SetPlayerPosition() {
    auto lm = LevelManager::myScript.ref();
    if (!lm || !lm->CurrentLevelPos) return;
    eng::Transform& start = lm->CurrentLevelPos->transform();
    transform().set_position(start.position());
    if (auto* agent = get_component<eng::NavAgent>()) agent->set_enabled(true);
    float yaw = start.local_euler_angles().y;
    // The camera rig starts looking the way the start point faces.
    if (auto* rig = CameraHolderP ? CameraHolderP->get_component<FreeCameraLook>() : nullptr) {
        rig->lookAngle = yaw;
        rig->Is_StartCam = true;
    }
}

void PlayerManager::ResetGameFromVideo() {
    PlayerHealth += 50.0f;
    if (auto timer = TimerScript::myScript.ref()) timer->Is_RunTimer = true;
}

void PlayerManager::PlayerDieCallHold() {
    services::PlayPlayerDieSound();
    PlayerDieCall();
    PlayerHealth = 0;
}

void PlayerManager::PlayerDieCall() {
    auto gm = GameManager::myScript.ref();
    // A level that has already ended keeps its result, its reason text and the player's pose.
    if (gm &&
        (gm->CurrentGameState == GameStates::At_LC || gm->CurrentGameState == GameStates::At_LF))
        return;
    if (Text_LF) Text_LF->text = "You Dead!";
    if (auto pc = TPS_Controls::myScript.ref()) pc->DeadCall_In();
    if (gm) gm->LevelFail_Call();
}

}  // namespace game
