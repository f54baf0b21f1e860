/*
 * Grows a bullet kind's pool on demand up to its limit, then hands out deactivated members again;
 * a full, busy pool gives null.
 */
#include "game/weapons/Poolmanager.h"

#include <algorithm>

#include "engine/core/log.h"

namespace game {

eng::GameObject* Poolmanager::GetPoolobject(int indexvalue) {
    if (indexvalue < 0 || indexvalue >= int(Allbulletobjects.size())) {
        eng::Log::error(eng::str("Poolmanager: no bullet kind ", indexvalue));
        return nullptr;
    }
    TypeofBullets& entry = Allbulletobjects[size_t(indexvalue)];
    // An object destroyed by someone else frees its slot instead of blocking it forever.
    std::erase_if(entry.Objectpool, [](const eng::Ref<eng::GameObject>& r) { return !r; });
    // Growth comes before reuse: with a limit of 10 and 4 live entries, a fifth is created even if
    // one of the four is inactive.
    if (int(entry.Objectpool.size()) < entry.Maximumvalue) {
        if (!entry.Objecttoinstantiate) return nullptr;
        eng::GameObject* obj = eng::instantiate(entry.Objecttoinstantiate);
        if (obj) entry.Objectpool.emplace_back(obj);
        return obj;
    }
    for (auto& r : entry.Objectpool) {
        if (!r->active_self()) {
            r->set_active(true);
            return r.get();
        }
    }
    return nullptr;
}

}  // namespace game
