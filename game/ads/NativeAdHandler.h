#pragma once
#include "engine/core/object.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

// A native-advert page holder; nothing in the game fills or opens it yet.
class NativeAdHandler : public eng::Component {
public:
    static inline eng::Registered<NativeAdHandler> Instance;

    eng::Ref<eng::Image> NativeAdImg;
    eng::Ref<eng::Text> HeadingTxt, DescriptionTxt;

    void awake() override {
        Instance = this;
        game_object().set_active(false);
    }
    void Open() { game_object().set_active(true); }
    void Close() { game_object().set_active(false); }
};

}  // namespace game
