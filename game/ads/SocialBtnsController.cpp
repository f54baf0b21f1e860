/*
 * Shows one social button at a time and keeps whose turn it is in the stored preference
 * "ScocialBtnType". Enabling the panel writes the coin amounts and chooses a button; a press
 * passes that button's reward to AdManager and chooses again. Index 0 to 3 ties the key list to
 * the button list in ChooseButton, so both must keep the same order.
 */
#include "game/ads/SocialBtnsController.h"

#include "engine/prefs/prefs.h"
#include "engine/ui/graphic.h"
#include "game/ads/AdManager.h"

namespace game {

namespace social_btns_detail {

const char* kKeys[4] = {"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"};

bool Used(int i) {
    // A missing key reads as "false", so a page counts as unused until some other text is stored.
    return eng::Prefs::get_string(kKeys[i], "false") != "false";
}

void SetShown(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->set_active(on);
}

}  // namespace social_btns_detail

namespace sbd = social_btns_detail;

void SocialBtnsController::on_enable() {
    if (FBCoinsText) FBCoinsText->text = std::to_string(FBRewardCoins);
    if (YoutubeCoinsText) YoutubeCoinsText->text = std::to_string(YoutubeRewardCoins);
    if (TwitterCoinsText) TwitterCoinsText->text = std::to_string(TwitterRewardCoins);
    if (InstagramCoinsText) InstagramCoinsText->text = std::to_string(InstagramRewardCoins);
    BtnType = eng::Prefs::get_int("ScocialBtnType", 0);
    HideAll();
    ChooseButton();
}

void SocialBtnsController::Open() {
    // Switching on an object that is already active changes nothing, so the refresh is called
    // directly in that case.
    if (game_object().active_self())
        on_enable();
    else
        game_object().set_active(true);
}

void SocialBtnsController::Close() {
    game_object().set_active(false);
}

void SocialBtnsController::HideAll() {
    sbd::SetShown(FacebookBtn, false);
    sbd::SetShown(YoutubeBtn, false);
    sbd::SetShown(TwitterBtn, false);
    sbd::SetShown(InstagramBtn, false);
}

void SocialBtnsController::ChooseButton() {
    // At most one pass over the four kinds plus the wrap: every repeat stores the next kind.
    for (int tries = 0; tries < 6; ++tries) {
        HideAll();
        IsFoundPossibility = false;
        if (sbd::Used(0) && sbd::Used(1) && sbd::Used(2) && sbd::Used(3)) return;
        BtnType = eng::Prefs::get_int("ScocialBtnType", 0);
        const eng::Ref<eng::GameObject>* btns[4] = {&FacebookBtn, &YoutubeBtn, &TwitterBtn,
                                                    &InstagramBtn};
        if (BtnType >= 0 && BtnType <= 3 && !sbd::Used(BtnType)) {
            sbd::SetShown(*btns[BtnType], true);
            IsFoundPossibility = true;
            // The turn moves on when the button is shown, not when it is pressed. After Instagram
            // (3) this stores 4, which the next call finds out of range and wraps to 0.
            eng::Prefs::set_int("ScocialBtnType", BtnType + 1);
            return;
        }
        int next = BtnType + 1;
        if (next > 3 || next < 0) next = 0;
        eng::Prefs::set_int("ScocialBtnType", next);
    }
}

void SocialBtnsController::OnFacebook() {
    // Without an AdManager the press has no reward call, yet the panel still moves on.
    if (auto am = AdManager::instance.ref()) am->FBLike(FBRewardCoins);
    ChooseButton();
}
void SocialBtnsController::OnYoutube() {
    if (auto am = AdManager::instance.ref()) am->YoutubeSubscribe(YoutubeRewardCoins);
    ChooseButton();
}
void SocialBtnsController::OnTwitter() {
    if (auto am = AdManager::instance.ref()) am->TwitterFollow(TwitterRewardCoins);
    ChooseButton();
}
void SocialBtnsController::OnInstagram() {
    if (auto am = AdManager::instance.ref()) am->InstagramFollow(InstagramRewardCoins);
    ChooseButton();
}

}  // namespace game
