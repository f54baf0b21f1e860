#pragma once
#include "engine/core/object.h"
#include "game/ads/AdPopUpPage.h"

namespace eng {
class Image;
}

namespace game {

// The full-screen menu promotion: the promotion document's picture, opened by the ad runner
// once per run on the main menu. Its close button appears only after the player has seen the
// promotion alone for a while.
class MenuAdPage : public AdPopUpPage {
public:
    static inline eng::Registered<MenuAdPage> instance;
    static constexpr float kCloseDelay = 2.5f;
    static constexpr float kWaitForConsent = 0.25f;  // how often a waiting promotion looks again

    eng::Ref<eng::Image> MenuAdImg;  // shows the promotion picture
    eng::Ref<eng::GameObject> CloseBtn;

    MenuAdPage() : AdPopUpPage(AdPopUp::MenuPromotion) {}
    void awake() override;

    // After the ad runner's menuAdDelay the page shows.
    void Open(double value) override;
    void Close() override;
    bool IsOpened() const override;
    void ForceClose();
    void MenuAdClick();

private:
    void Show();
    void SetCloseOffered(bool on);
    void Hide(const char* event);
};

}  // namespace game
