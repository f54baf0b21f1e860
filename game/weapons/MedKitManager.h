#pragma once
#include "engine/core/object.h"

namespace eng {
class Text;
}

namespace game {

// The medkit counter of the HUD: shows the stored medkit count ("TotalMedKitC") and spends one
// to restore full health.
class MedKitManager : public eng::Component {
public:
    static inline eng::Registered<MedKitManager> myScript;

    int MedKitCount = 0;
    eng::Ref<eng::Text> Text_MedKitCount;

    void awake() override { myScript = this; }
    void start() override;
    void update() override;

    // Uses a medkit: only with one in stock and the player hurt.
    void CheckMedKit();
    // Adds `n` medkits to the stock (a pickup in the level); the counter shows them.
    static void AddMedKits(int n);

    static int StoredCount();
};

}  // namespace game
