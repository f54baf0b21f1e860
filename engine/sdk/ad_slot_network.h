#pragma once
// Stand-in for the second kind of phone ad network: one slot per advert kind inside the network
// (the program asks "is one ready?" and "show it"), rewarded videos loaded by the network
// itself, one banner, and every outcome raised as a listener event. Fill and latency come from
// the house settings (AdHouse, network 1); events run at the start of a later frame on the main
// thread.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace eng::sdk {

class AdSlotNetwork : public Subsystem {
public:
    struct Listener {
        std::function<void()> on_init_completed;
        // Interstitials
        std::function<void()> on_interstitial_ready, on_interstitial_opened,
            on_interstitial_clicked, on_interstitial_closed, on_interstitial_show_succeeded;
        std::function<void(const std::string&)> on_interstitial_load_failed,
            on_interstitial_show_failed;
        // Rewarded videos
        std::function<void()> on_rewarded_available, on_rewarded_unavailable, on_rewarded_opened,
            on_rewarded_closed, on_rewarded_clicked;
        std::function<void(const std::string& placement)> on_rewarded_earned;
        std::function<void(const std::string&)> on_rewarded_show_failed;
        // Banner
        std::function<void()> on_banner_loaded, on_banner_clicked, on_banner_presented,
            on_banner_dismissed, on_banner_left_application;
        std::function<void(const std::string&)> on_banner_load_failed;
    };
    enum class Unit { RewardedVideo, Interstitial, Offerwall, Banner };

    void init(const std::string& app_key, const std::vector<Unit>& units);
    bool initialized() const { return initialized_; }
    Listener& listener() { return listener_; }
    void set_track_network_state(bool on) { track_network_ = on; }
    void on_application_pause(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    // True when the network was set up with a key and the units it is asked for.
    bool validate_integration() const;

    void load_interstitial();
    bool is_interstitial_ready() const { return interstitial_ready_; }
    void show_interstitial();

    bool is_rewarded_video_available() const { return rewarded_ready_; }
    void show_rewarded_video(const std::string& placement = "DefaultRewardedVideo");

    void load_banner();  // smart size, bottom of the screen
    void display_banner();
    void hide_banner();
    void destroy_banner();
    bool banner_loaded() const { return banner_loaded_; }

    int loads_requested() const { return loads_; }

private:
    bool has_unit(Unit u) const;
    void load_rewarded();  // the network's own, after init and after every show
    void raise(std::function<void()> Listener::*member);
    void raise(std::function<void(const std::string&)> Listener::*member, std::string arg);
    Listener listener_;
    std::string app_key_;
    std::vector<Unit> units_;
    bool initialized_ = false, track_network_ = false, paused_ = false;
    bool interstitial_loading_ = false, interstitial_ready_ = false;
    bool rewarded_loading_ = false, rewarded_ready_ = false;
    bool banner_loading_ = false, banner_loaded_ = false, banner_visible_ = false;
    uint64_t banner_gen_ = 0;
    int loads_ = 0;
};

// The second stand-in network of the current engine.
AdSlotNetwork& ad_slot_network();

}  // namespace eng::sdk
