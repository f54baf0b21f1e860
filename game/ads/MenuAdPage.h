#pragma once
#include <memory>

#include "engine/core/object.h"
#include "engine/net/bitmap.h"

namespace game {

// The full-screen menu promotion. Only the picture slot is here so far; the page itself comes
// with the menu adverts.
class MenuAdPage : public eng::Component {
public:
    static inline eng::Ref<MenuAdPage> instance;
    std::shared_ptr<const eng::Sprite> MenuAdImg;  // the promotion picture the page shows

    void awake() override { instance = this; }
    void SetMenuAdTexture() {}
};

}  // namespace game
