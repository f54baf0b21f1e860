/*
 * Gives the reward popups their coin credit, toast text, bonus amounts and entrance tweens. Where
 * a helper relies on AdManager or CallbacksController, it also copes with their absence, through a
 * fallback or by doing nothing, so a page can run without them.
 */
#include "game/menus/RewardPayment.h"

#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "game/ads/AdManager.h"
#include "game/ads/CallbacksController.h"
#include "game/services/Services.h"

namespace game::reward_detail {

void Credit(int coins) {
    if (auto cc = CallbacksController::instance.ref())
        cc->AddCoins(coins, RewardDescType::Other, RewardType::Coins);
    else
        CallbacksController::Credit(coins);
}

std::string AddedText(int coins) {
    const int extra = AdManager::instance ? AdManager::instance->RewardToWatchAnotherVideo : 0;
    return std::to_string(eng::saturating_add(extra, coins)) + " coins added successfully";
}

void ToastAdded(int coins) {
    services::Toast(AddedText(coins));
}

// The ad runner's shipped amounts, for a menu started without the first scene.
constexpr int kRewardDailyBonus = 1000;
constexpr int kRewardOfflineBonusHour = 200;

int DailyBonus() {
    return AdManager::instance ? AdManager::instance->DailyBonus : kRewardDailyBonus;
}

int OfflineBonusHour() {
    return AdManager::instance ? AdManager::instance->OfflineBonus_Hour : kRewardOfflineBonusHour;
}

void SlideIn(const eng::Ref<eng::GameObject>& o, eng::Vec3 from, eng::Vec3 origin) {
    if (!o) return;
    // The old tween is stopped and the object put at its origin before the slide, because
    // move_from is given only a starting point. A popup reopened in mid-slide would otherwise come
    // to rest wherever it was caught.
    eng::tween::stop(*o);
    if (auto* rt = o->get_component<eng::RectTransform>())
        rt->set_anchored_position({origin.x, origin.y});
    else
        o->transform().set_local_position(origin);
    eng::tween::Options opt;
    opt.time = 0.4f;
    opt.ease = eng::tween::Ease::Spring;
    opt.local = true;
    eng::tween::move_from(*o, from, opt);
}

void GrowIn(const eng::Ref<eng::GameObject>& o, float delay) {
    if (!o) return;
    eng::tween::stop(*o);
    // Full size is set first for the same reason as in SlideIn: scale_from names only the start.
    o->transform().set_local_scale({1, 1, 1});
    eng::tween::Options opt;
    opt.time = 0.5f;
    opt.delay = delay;
    opt.ease = eng::tween::Ease::Spring;
    opt.axes = eng::tween::XY;
    // Depth starts at 1 and is left out of the axes, so only width and height grow.
    eng::tween::scale_from(*o, {0, 0, 1}, opt);
}

void ParticlesCamera(bool on) {
    if (auto* ad = AdManager::instance.get()) {
        if (on)
            ad->EnableParticlesCamera();
        else
            ad->DisableParticlesCamera();
    }
}

}  // namespace game::reward_detail
