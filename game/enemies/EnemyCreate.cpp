/*
 * On awake, draws a random prefab from the game manager's list and instantiates it at the
 * placeholder's own position and rotation.
 */
#include "game/enemies/EnemyCreate.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/level/GameManager.h"

namespace game {

void EnemyCreate::awake() {
    if (m_AIType != e_AIType::Human) return;
    auto gm = GameManager::myScript.ref();
    if (!gm || gm->mlist_Humans.empty()) {
        eng::Log::warning(
            eng::str("placeholder '", game_object().name, "' has no soldier to create"));
        return;
    }
    const eng::Prefab& pick =
        gm->mlist_Humans[size_t(eng::Random::range(0, int(gm->mlist_Humans.size())))];
    // An empty entry in the list leaves Obj as it was, without a warning.
    if (!pick) return;
    eng::Transform& here = transform();
    Obj = eng::instantiate(pick, here.position(), here.rotation(), &here);
}

}  // namespace game
