/*
 * Keeps one interstitial, one rewarded video and one banner as sets of loading, ready and visible
 * flags, and reports what happens to them through listener callbacks. A load decides up front
 * whether it will fill, then posts its answer to the shared AdHouse with a jittered delay; that
 * answer flips the flags and calls the listener directly. Shows clear the ready flag, hand a page
 * to the house and queue their events through raise. Rewarded videos reload themselves after init
 * and after each closed page, while interstitials and banners wait for the program to ask.
 */
#include "engine/sdk/ad_slot_network.h"

#include <algorithm>

#include "engine/sdk/ad_house.h"

namespace eng::sdk {

namespace {
// Selects this network's fill settings in the house and identifies its banner in the show and hide
// calls.
constexpr int kSlotNetwork = 1;
}

AdSlotNetwork& ad_slot_network() {
    return Engine::current().subsystem<AdSlotNetwork>();
}

// Takes a pointer to a Listener member rather than the callable itself, so the callback is looked
// up when the posted task runs. A callback replaced between the raise and the task is therefore
// the one that gets called, and an unset one is skipped.
void AdSlotNetwork::raise(std::function<void()> Listener::*member) {
    ad_house().post(0, [this, member] {
        if (listener_.*member) (listener_.*member)();
    });
}

void AdSlotNetwork::raise(std::function<void(const std::string&)> Listener::*member,
                          std::string arg) {
    // The argument is captured by value because the caller's string is gone by the time the task
    // runs.
    ad_house().post(0, [this, member, arg] {
        if (listener_.*member) (listener_.*member)(arg);
    });
}

// Only the first call counts; a later one with another key or unit list changes nothing. Key and
// units must be stored before load_rewarded, which reads the key to decide whether it fills.
void AdSlotNetwork::init(const std::string& app_key, const std::vector<Unit>& units) {
    if (initialized_) return;
    app_key_ = app_key;
    units_ = units;
    initialized_ = true;
    raise(&Listener::on_init_completed);
    if (has_unit(Unit::RewardedVideo)) load_rewarded();
}

bool AdSlotNetwork::has_unit(Unit u) const {
    return std::find(units_.begin(), units_.end(), u) != units_.end();
}

bool AdSlotNetwork::validate_integration() const {
    return initialized_ && !app_key_.empty() && !units_.empty();
}

void AdSlotNetwork::load_rewarded() {
    // One video at a time: a request made while one is loading or waiting is dropped and not
    // counted in loads_.
    if (rewarded_loading_ || rewarded_ready_) return;
    ++loads_;
    rewarded_loading_ = true;
    AdHouse& house = ad_house();
    const AdFill& fill = house.settings().mode.network[kSlotNetwork];
    // Settled at request time, so a settings change during the delay does not alter this load's
    // answer. An empty key never fills, which covers a show attempted before init.
    const bool fills = fill.fills && !app_key_.empty();
    house.post(house.jitter(fill.load_seconds), [this, fills, &house] {
        rewarded_loading_ = false;
        rewarded_ready_ = fills;
        if (!fills) ++house.tally().loads_failed;
        if (listener_.on_rewarded_available && fills) listener_.on_rewarded_available();
        if (listener_.on_rewarded_unavailable && !fills) listener_.on_rewarded_unavailable();
    });
}

void AdSlotNetwork::show_rewarded_video(const std::string& placement) {
    AdHouse& house = ad_house();
    if (!rewarded_ready_ || house.page_showing()) {
        // The reason is chosen before the reload below can touch any flag. With no video ready,
        // the failed show also starts a fetch so that a later attempt may succeed; with another
        // page up, the ready video is kept.
        raise(&Listener::on_rewarded_show_failed,
              rewarded_ready_ ? "another advert is on screen" : "no video is ready");
        if (!rewarded_ready_) load_rewarded();
        return;
    }
    // Cleared before the page opens, so the same video cannot be shown twice.
    rewarded_ready_ = false;
    raise(&Listener::on_rewarded_unavailable);
    raise(&Listener::on_rewarded_opened);
    house.show_page(
        AdHouse::PageKind::Rewarded,
        [this, placement] { raise(&Listener::on_rewarded_earned, placement); },
        [this](bool) {
            raise(&Listener::on_rewarded_closed);
            // If a failed show already started a fetch while this page was up, the guard in
            // load_rewarded turns this call into a no-op.
            load_rewarded();  // the network fetches the next video by itself
        });
}

void AdSlotNetwork::load_interstitial() {
    if (interstitial_loading_ || interstitial_ready_) return;
    ++loads_;
    interstitial_loading_ = true;
    AdHouse& house = ad_house();
    const AdFill& fill = house.settings().mode.network[kSlotNetwork];
    // Unlike the rewarded load, this one checks the unit list itself, since the program may call
    // it without the unit or before init. Such a call still counts as a load and ends in the "no
    // fill" event.
    const bool fills = fill.fills && initialized_ && has_unit(Unit::Interstitial);
    house.post(house.jitter(fill.load_seconds), [this, fills, &house] {
        interstitial_loading_ = false;
        if (!fills) {
            ++house.tally().loads_failed;
            if (listener_.on_interstitial_load_failed)
                listener_.on_interstitial_load_failed("no fill");
            return;
        }
        interstitial_ready_ = true;
        if (listener_.on_interstitial_ready) listener_.on_interstitial_ready();
    });
}

void AdSlotNetwork::show_interstitial() {
    AdHouse& house = ad_house();
    if (!interstitial_ready_ || house.page_showing()) {
        raise(&Listener::on_interstitial_show_failed,
              interstitial_ready_ ? "another advert is on screen" : "no interstitial is ready");
        return;
    }
    // Spent on show and not refetched on close, so the program must call load_interstitial again
    // for the next one.
    interstitial_ready_ = false;
    raise(&Listener::on_interstitial_opened);
    raise(&Listener::on_interstitial_show_succeeded);
    house.show_page(AdHouse::PageKind::Interstitial, {},
                    [this](bool) { raise(&Listener::on_interstitial_closed); });
}

void AdSlotNetwork::load_banner() {
    if (banner_loading_) return;
    ++loads_;
    banner_loading_ = true;
    // A reload makes the banner undisplayable until the new answer arrives, but leaves
    // banner_visible_ as it was.
    banner_loaded_ = false;
    AdHouse& house = ad_house();
    const AdFill& fill = house.settings().mode.network[kSlotNetwork];
    const bool fills = fill.fills && initialized_ && has_unit(Unit::Banner);
    // Ties the answer to this request. Load takes 1, destroy moves the counter to 2, a new load
    // takes 3: the answer carrying 1 is dropped and the one carrying 3 is accepted.
    const uint64_t gen = ++banner_gen_;
    house.post(house.jitter(fill.load_seconds), [this, fills, gen, &house] {
        if (gen != banner_gen_) return;  // destroyed or reloaded meanwhile
        banner_loading_ = false;
        if (!fills) {
            ++house.tally().loads_failed;
            if (listener_.on_banner_load_failed) listener_.on_banner_load_failed("no fill");
            return;
        }
        banner_loaded_ = true;
        if (listener_.on_banner_loaded) listener_.on_banner_loaded();
    });
}

void AdSlotNetwork::display_banner() {
    if (!banner_loaded_) return;
    // The presented event marks the change from hidden to visible; repeated calls reach the house
    // again but raise nothing.
    const bool was = banner_visible_;
    banner_visible_ = true;
    ad_house().show_banner(kSlotNetwork);
    if (!was) raise(&Listener::on_banner_presented);
}

void AdSlotNetwork::hide_banner() {
    banner_visible_ = false;
    ad_house().hide_banner(kSlotNetwork);
}

void AdSlotNetwork::destroy_banner() {
    // Read before hide_banner clears the flag, otherwise the dismissed event would never be
    // raised. Hiding alone raises no event.
    const bool was = banner_visible_;
    hide_banner();
    banner_loaded_ = banner_loading_ = false;
    // Makes a load still in flight stale, so it cannot mark the destroyed banner as loaded.
    ++banner_gen_;
    if (was) raise(&Listener::on_banner_dismissed);
}

}  // namespace eng::sdk
