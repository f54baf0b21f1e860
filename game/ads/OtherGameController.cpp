/*
 * Steps through the promoted games, one per enabling, with the position kept in the preferences.
 * The index chosen in on_enable also picks the link that a click opens.
 */
#include "game/ads/OtherGameController.h"

#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "game/ads/AdManager.h"
#include "game/ads/PublisherLinks.h"

namespace game {

void OtherGameController::on_enable() {
    auto am = AdManager::instance.ref();
    const bool lists = am && !am->M_Ad_Configs->MgImgLinkList.empty() && !am->MgImgList.empty();
    if (lists) {
        // Nothing stored reads as -1, so the first tile is 0. With three pictures, a stored 2
        // gives 3, which wraps to 0.
        OtherGameIndex = eng::Prefs::get_int("LastShownMGIndex", -1) + 1;
        if (OtherGameIndex < 0 || OtherGameIndex >= int(am->MgImgList.size())) OtherGameIndex = 0;
        // Stored before the picture is checked, so a game with an empty slot is passed over at the
        // next enabling instead of blocking the turn.
        eng::Prefs::set_int("LastShownMGIndex", OtherGameIndex);
        if (const auto& picture = am->MgImgList[size_t(OtherGameIndex)];
            picture && OtherGameImage) {
            OtherGameImage->picture = picture;
            eng::tween::Options grow;
            grow.time = 1.0f;
            grow.delay = 0.3f;
            grow.ease = eng::tween::Ease::Spring;
            grow.local = true;
            game_object().transform().set_local_scale({1, 1, 1});
            eng::tween::scale_from(game_object(), {0, 0, 0}, grow);
            return;
        }
    }
    game_object().set_active(false);
}

void OtherGameController::MGBtnClick() {
    auto am = AdManager::instance.ref();
    if (am) {
        const auto& targets = am->M_Ad_Configs->MgLinkToList;
        // The links are a separate list that may be shorter than the pictures, hence its own range
        // check.
        if (OtherGameIndex >= 0 && size_t(OtherGameIndex) < targets.size())
            PublisherLinks::OpenPromotion(targets[size_t(OtherGameIndex)]);
    }
    game_object().set_active(false);
}

void OtherGameController::Close() {
    game_object().set_active(false);
}

}  // namespace game
