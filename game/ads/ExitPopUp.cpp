#include "game/ads/ExitPopUp.h"

#include "engine/app/application.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/net/bitmap.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"
#include "game/ads/AdManager.h"
#include "game/ads/PublisherLinks.h"
#include "game/state/SceneNames.h"

namespace game {

void ExitPopUp::awake() {
    instance = this;
    HideVariants();
    isNativeExitOpened = false;
    IsTimeScalezeroAlready = false;
    SetExitAdTexture();  // the picture may have arrived before this page was built
}

void ExitPopUp::HideVariants() {
    for (auto* v : {&PopUp_Ad_Landscape, &PopUp_Ad_Portrait, &PopUp_NoAd})
        if (*v) (*v)->set_active(false);
}

bool ExitPopUp::InLevel() {
    const std::string& scene = eng::Scenes::active_name();
    return SceneNames::IsLevelScene(scene) || scene == SceneNames::AbandonedCity;
}

bool ExitPopUp::BackKeyIsFree() {
    // A question or an advert on screen keeps the back key for itself. In a level the back key
    // asks otherwise (Escape is the pause key there); on a menu page with its own back button
    // it goes back. Only where nothing else takes it does it offer to quit.
    auto* scope = eng::ui::open_focus_scope();
    if (scope && scope->modal) return false;
    if (InLevel()) return true;
    return !scope || !scope->cancel;
}

void ExitPopUp::update() {
    const bool back = eng::Actions::down("Back");
    // In a level the pause key belongs to the pause page.
    if (!back && (InLevel() || !eng::Actions::down("Pause"))) return;
    if (isNativeExitOpened)
        CloseExit();
    else if (BackKeyIsFree())
        OpenExit();
}

void ExitPopUp::OpenExit() {
    HideVariants();
    auto am = AdManager::instance.ref();
    const bool landscape = !am || am->b_IslandScape;
    const eng::Ref<eng::Image>& picture = landscape ? ExitAdImg_L : ExitAdImg_P;
    // A promotion variant only with its picture in it (adverts off leave it empty).
    const bool has_ad = am && am->ExitAdTexture && picture && picture->picture;
    eng::Ref<eng::GameObject> shown =
        has_ad ? (landscape ? PopUp_Ad_Landscape : PopUp_Ad_Portrait) : PopUp_NoAd;
    if (shown) {
        shown->set_active(true);
        if (auto* rt = shown->get_component<eng::RectTransform>())
            rt->set_anchored_position({0, 0});
    }
    isNativeExitOpened = true;
    IsTimeScalezeroAlready = eng::Time::time_scale() == 0;
    if (!IsTimeScalezeroAlready) eng::Time::set_time_scale(0);
}

void ExitPopUp::CloseExit() {
    HideVariants();
    isNativeExitOpened = false;
    if (!IsTimeScalezeroAlready) eng::Time::set_time_scale(1);
}

void ExitPopUp::NoClick() {
    CloseExit();
}

void ExitPopUp::YesClick() {
    // On the desktop leaving the game is quitting it; the run ends cleanly after this frame.
    eng::Application::quit();
}

void ExitPopUp::ExitAdClick() {
    auto am = AdManager::instance.ref();
    if (am && !am->M_Ad_Configs->ExitAdLinkTo.empty())
        PublisherLinks::OpenPromotion(am->M_Ad_Configs->ExitAdLinkTo);
}

void ExitPopUp::SetExitAdTexture() {
    auto am = AdManager::instance.ref();
    if (!am || am->M_Ad_Configs->IsAdsOn != 1 || !am->ExitAdTexture) return;
    auto sprite = eng::Sprite::whole(am->ExitAdTexture, 0.5f, 0.5f);
    auto& img = am->b_IslandScape ? ExitAdImg_L : ExitAdImg_P;
    if (img) img->picture = sprite;
}

eng::GameObject* ExitPopUp::ShownVariant() const {
    for (auto* v : {&PopUp_Ad_Landscape, &PopUp_Ad_Portrait, &PopUp_NoAd})
        if (*v && (*v)->active_self()) return v->get();
    return nullptr;
}

}  // namespace game
