/*
 * Answers advert loads and shows through the shared AdHouse, whose queue delivers the results and
 * events in a later frame than the call that caused them. A full-screen load ends in a
 * FullScreenAd good for one show, which opens a house page and turns that page's callbacks into
 * posted events. A BannerView can be loaded repeatedly and uses a generation number to tell its
 * latest load from outdated ones. Whether a load will fill is settled when it is asked for, not
 * when the answer arrives.
 */
#include "engine/sdk/ad_object_network.h"

#include "engine/sdk/ad_house.h"

namespace eng::sdk {

namespace {
// Index into AdMode::network and also the owner number for the banner strip; "fail:1" in the ad
// mode refers to this one.
constexpr int kObjectNetwork = 0;
}

AdObjectNetwork& ad_object_network() {
    return Engine::current().subsystem<AdObjectNetwork>();
}

// The flag is set at once, so a load may follow without waiting for `done`, which arrives in a
// later frame.
void AdObjectNetwork::initialize(std::function<void()> done) {
    initialized_ = true;
    if (done) ad_house().post(0, std::move(done));
}

// Initialising the network or changing the fill setting after this call does not alter its
// outcome. When several things are wrong, a missing initialisation is reported before an empty
// unit.
void AdObjectNetwork::load(FullScreenAd::Kind kind, const std::string& unit, LoadDone done) {
    ++loads_;
    AdHouse& house = ad_house();
    const AdFill& fill = house.settings().mode.network[kObjectNetwork];
    const bool fills = fill.fills && initialized_ && !unit.empty();
    const std::string error = !initialized_  ? "the network has not been initialised"
                              : unit.empty() ? "no ad unit"
                                             : "no fill";
    // A failure waits as long as a success would, so the caller sees the same timing either way.
    house.post(house.jitter(fill.load_seconds), [kind, unit, fills, error, done, &house] {
        if (!fills) {
            ++house.tally().loads_failed;
            if (done) done(nullptr, error);
            return;
        }
        auto ad = std::make_shared<FullScreenAd>();
        ad->kind_ = kind;
        ad->unit_ = unit;
        if (done) done(ad, "");
    });
}

void AdObjectNetwork::load_interstitial(const std::string& unit, const std::string&,
                                        LoadDone done) {
    load(FullScreenAd::Kind::Interstitial, unit, std::move(done));
}
void AdObjectNetwork::load_rewarded(const std::string& unit, const std::string&, LoadDone done) {
    load(FullScreenAd::Kind::Rewarded, unit, std::move(done));
}
void AdObjectNetwork::load_app_open(const std::string& unit, Orientation, const std::string&,
                                    LoadDone done) {
    load(FullScreenAd::Kind::AppOpen, unit, std::move(done));
}

// A page opened by any advert blocks this one, not just a page of its own.
bool FullScreenAd::can_show() const {
    return !shown_ && !destroyed_ && !ad_house().page_showing();
}

void FullScreenAd::show() {
    show(std::function<void(const AdReward&)>{});
}

void FullScreenAd::show(std::function<void(const AdReward&)> on_earned) {
    AdHouse& house = ad_house();
    // The listeners as they stand at the show: a page on screen still reports its close even
    // when the program destroys or drops the advert meanwhile.
    auto ev = std::make_shared<AdObjectEvents>(events);
    // A refusal does not mark the advert as shown, so one that was blocked by another page can be
    // shown later.
    if (!can_show()) {
        std::string why = destroyed_ ? "the advert was destroyed"
                          : shown_   ? "the advert was already shown"
                                     : "another advert is on screen";
        house.post(0, [ev, why] {
            if (ev->on_failed_to_open) ev->on_failed_to_open(why);
        });
        return;
    }
    shown_ = true;
    const AdHouse::PageKind page = kind_ == Kind::Rewarded  ? AdHouse::PageKind::Rewarded
                                   : kind_ == Kind::AppOpen ? AdHouse::PageKind::AppOpen
                                                            : AdHouse::PageKind::Interstitial;
    // Takes a pointer to the event member and looks the handler up in the copied listeners on
    // delivery; an unset handler is skipped.
    auto raise = [ev, &house](std::function<void()> AdObjectEvents::*member) {
        house.post(0, [ev, member] {
            if ((*ev).*member) ((*ev).*member)();
        });
    };
    // These events share one due time, so posting order decides: opened, impression, paid. Posting
    // them before show_page() also keeps them ahead of the close event, even if the page finishes
    // at once.
    raise(&AdObjectEvents::on_opened);
    raise(&AdObjectEvents::on_impression);
    house.post(0, [ev] {
        if (ev->on_paid) ev->on_paid(0.0, "USD");
    });
    // The page runs completion before close, and both callbacks merely post, so the reward handler
    // is queued ahead of on_closed.
    house.show_page(
        page,
        [on_earned, &house] {
            // The earned-reward handler runs before the close event.
            if (on_earned) house.post(0, [on_earned] { on_earned(AdReward{}); });
        },
        [raise](bool) { raise(&AdObjectEvents::on_closed); });
}

// Prevents further shows but does not take down a page already on screen.
void FullScreenAd::destroy() {
    destroyed_ = true;
}

BannerViewPtr AdObjectNetwork::create_banner(const std::string& unit) {
    auto v = std::make_shared<BannerView>();
    v->unit_ = unit;
    return v;
}

void BannerView::load() {
    if (destroyed_) return;
    AdHouse& house = ad_house();
    AdObjectNetwork& net = ad_object_network();
    ++net.loads_;
    const AdFill& fill = house.settings().mode.network[kObjectNetwork];
    const bool fills = fill.fills && net.initialized() && !unit_.empty();
    loading_ = true;
    // After two loads in a row the number is 2, so the first answer, carrying 1, is dropped and
    // the second counts.
    const uint64_t gen = ++generation_;
    // A weak pointer keeps a waiting load from holding the banner alive. shared_from_this() needs
    // the view to be owned by a shared_ptr, as create_banner() arranges.
    std::weak_ptr<BannerView> weak = shared_from_this();
    house.post(house.jitter(fill.load_seconds), [weak, gen, fills, &house] {
        auto self = weak.lock();
        // A later load or a destroy replaced this one: its answer is dropped.
        if (!self || self->generation_ != gen || self->destroyed_) return;
        self->loading_ = false;
        // A failed reload leaves loaded_ as it was, so a banner that loaded earlier can still be
        // shown.
        if (!fills) {
            ++house.tally().loads_failed;
            if (self->on_load_failed) self->on_load_failed("no fill");
            return;
        }
        self->loaded_ = true;
        if (self->on_loaded) self->on_loaded();
    });
}

// A call before the load has finished is ignored and not remembered; the program has to call again
// after on_loaded.
void BannerView::show() {
    if (!loaded_ || destroyed_) return;
    visible_ = true;
    ad_house().show_banner(kObjectNetwork);
}

void BannerView::hide() {
    visible_ = false;
    ad_house().hide_banner(kObjectNetwork);
}

// Raising the generation makes a load still under way count as outdated, so no handler runs for
// it.
void BannerView::destroy() {
    hide();
    destroyed_ = true;
    loaded_ = false;
    ++generation_;
}

uint64_t AdObjectNetwork::subscribe_app_state(std::function<void(bool)> fn) {
    app_state_.emplace_back(++next_sub_, std::move(fn));
    return next_sub_;
}

void AdObjectNetwork::unsubscribe_app_state(uint64_t id) {
    std::erase_if(app_state_, [id](auto& s) { return s.first == id; });
}

void AdObjectNetwork::report_app_state(bool foreground) {
    ad_house().post(0, [this, foreground] {
        // Works on a copy so that a handler may subscribe or unsubscribe during the loop. One
        // removed by an earlier handler still gets this report. The copy is taken on delivery, so
        // a subscriber added after the report was posted hears it too.
        auto subs = app_state_;
        for (auto& [id, fn] : subs)
            if (fn) fn(foreground);
    });
}

}  // namespace eng::sdk
