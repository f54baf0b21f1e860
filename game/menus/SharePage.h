#pragma once
#include "game/ads/AdPopUpPage.h"

namespace eng {
class Text;
}

namespace game {

// The share page: offers the player's share sheet (no coins are promised).
class SharePage : public AdPopUpPage {
public:
    SharePage() : AdPopUpPage(AdPopUp::SharePage) {}
    static inline eng::Registered<SharePage> instance;
    static inline const std::string IsSharedKey = "IsFBShared";

    eng::Ref<eng::GameObject> PopUp, CloseBtn;
    eng::Ref<eng::Text> Desc;

    void awake() override;
    void Open();
    void Open(double) override { Open(); }
    void ShareClick();
    void Close() override;
};

}  // namespace game
