#include "game/menus/RatePage.h"

#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "game/ads/PublisherLinks.h"
#include "game/menus/RewardPayment.h"

namespace game {

namespace {
struct RateSuccessSubscribers : eng::Subsystem {
    eng::Event<> event;
};
}  // namespace

eng::Event<>& RatePage::RateSuccessCallBack() {
    return eng::Engine::current().subsystem<RateSuccessSubscribers>().event;
}

void RatePage::awake() {
    AdPopUpPage::awake();
    instance = this;
    game_object().set_active(false);
}

void RatePage::Open() {
    game_object().set_active(true);
    for (auto& star : FillStars) set_active(star, false);
    set_active(RateBtn, false);
    set_active(ThankYouBtn, false);
    reward_detail::SlideIn(PopUp, {0, 1000, 0});
}

void RatePage::StarClick(int StarCount) {
    set_active(RateBtn, false);
    set_active(ThankYouBtn, false);
    // Stars above a lower second choice stay as they were; the button follows the new choice.
    for (int i = 0; i < StarCount && i < int(FillStars.size()); ++i)
        set_active(FillStars[size_t(i)], true);
    set_active(StarCount > 3 ? RateBtn : ThankYouBtn, true);
}

void RatePage::Rated(bool open_store) {
    eng::Prefs::set_string(IsRatedKey, "true");
    // The store page goes through the allowlist of pages the game may open.
    if (open_store) PublisherLinks::Open(eng::Application::store_url());
    RateSuccessCallBack().invoke();
    Close();
}

void RatePage::RateClick() {
    Rated(true);
}

void RatePage::ThankYouClick() {
    Rated(false);
}

void RatePage::Close() {
    game_object().set_active(false);
}

}  // namespace game
