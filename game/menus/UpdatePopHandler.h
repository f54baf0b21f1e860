#pragma once
#include "engine/core/object.h"

namespace game {

// The update offer shown when the configuration names a newer version.
class UpdatePopHandler : public eng::Component {
public:
    static inline eng::Registered<UpdatePopHandler> Instance;
    eng::Ref<eng::GameObject> PopUp;  // created hidden

    void awake() override;
    // The configuration may have arrived before this menu: offer the update when it names a
    // newer version.
    void start() override;
    void Open();
    void Close();
    void UpdateClick();
};

}  // namespace game
