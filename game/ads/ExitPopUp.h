#pragma once
#include "engine/core/object.h"

namespace eng {
class Image;
}

namespace game {

// The exit confirmation the back key (Escape or Backspace) opens and closes where the key is not
// taken by anything else (the menu's main page; not a level, where it pauses, nor a page with
// its own back button). It pauses the game while open unless the game was already paused. Three
// variants: with the exit promotion in landscape or portrait, or without one.
class ExitPopUp : public eng::Component {
public:
    static inline eng::Registered<ExitPopUp> instance;

    eng::Ref<eng::GameObject> PopUp_Ad_Landscape, PopUp_Ad_Portrait, PopUp_NoAd;
    eng::Ref<eng::Image> ExitAdImg_L, ExitAdImg_P;
    bool isNativeExitOpened = false;
    bool IsTimeScalezeroAlready = false;

    void awake() override;
    void update() override;

    void YesClick();
    void NoClick();
    void ExitAdClick();
    // Puts the downloaded exit promotion into the variant of the screen's orientation.
    void SetExitAdTexture();
    // The back key's two steps.
    void OpenExit();
    void CloseExit();
    // The variant on screen, or null.
    eng::GameObject* ShownVariant() const;

    // Whether the back key may open the pop-up here.
    static bool BackKeyIsFree();
    static bool InLevel();  // a level scene is running

private:
    void HideVariants();
};

}  // namespace game
