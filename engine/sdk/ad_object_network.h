#pragma once
// Stand-in for the first kind of phone ad network: every loaded advert is an object the program
// holds (can-show, show, destroy and its own events), banners are views, and an app-state
// notifier reports the program going to the background and coming back. Fill and latency come
// from the house settings (AdHouse, network 0); events are queued and run at the start of a
// later frame on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace eng::sdk {

class AdObjectNetwork;

struct AdReward {
    std::string type = "coins";
    double amount = 1;
};

// Events every advert object raises. Listeners are plain callables; set them before showing.
struct AdObjectEvents {
    std::function<void(double value, const std::string& currency)> on_paid;
    std::function<void()> on_impression, on_clicked, on_opened, on_closed;
    std::function<void(const std::string& error)> on_failed_to_open;
};

// An interstitial, rewarded or app-open advert that has loaded.
class FullScreenAd {
public:
    enum class Kind { Interstitial, Rewarded, AppOpen };
    Kind kind() const { return kind_; }
    const std::string& unit() const { return unit_; }
    bool can_show() const;
    // Interstitial and app-open pages.
    void show();
    // Rewarded videos: `on_earned` runs when the countdown has run to its end.
    void show(std::function<void(const AdReward&)> on_earned);
    void destroy();
    bool destroyed() const { return destroyed_; }
    AdObjectEvents events;

private:
    friend class AdObjectNetwork;
    Kind kind_ = Kind::Interstitial;
    std::string unit_;
    bool shown_ = false, destroyed_ = false;
};
using FullScreenAdPtr = std::shared_ptr<FullScreenAd>;

// A banner view: standard size at the bottom of the screen. Made by create_banner only.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    void load();
    void show();
    void hide();
    void destroy();
    bool loaded() const { return loaded_; }
    bool visible() const { return visible_; }
    std::function<void()> on_loaded;
    std::function<void(const std::string& error)> on_load_failed;
    AdObjectEvents events;

private:
    friend class AdObjectNetwork;
    std::string unit_;
    bool loaded_ = false, loading_ = false, visible_ = false, destroyed_ = false;
    uint64_t generation_ = 0;  // a reload or destroy drops answers to earlier loads
};
using BannerViewPtr = std::shared_ptr<BannerView>;

class AdObjectNetwork : public Subsystem {
public:
    // A load's answer: the advert, or an empty pointer and the error text.
    using LoadDone = std::function<void(FullScreenAdPtr ad, const std::string& error)>;
    enum class Orientation { Portrait, Landscape };

    void initialize(std::function<void()> done = {});
    bool initialized() const { return initialized_; }
    void set_test_devices(std::vector<std::string> ids) { test_devices_ = std::move(ids); }
    const std::vector<std::string>& test_devices() const { return test_devices_; }
    // Events always reach the program on its main thread here; the switch is kept for callers.
    void set_events_on_main_thread(bool on) { main_thread_events_ = on; }

    void load_interstitial(const std::string& unit, const std::string& keyword, LoadDone done);
    void load_rewarded(const std::string& unit, const std::string& keyword, LoadDone done);
    void load_app_open(const std::string& unit, Orientation o, const std::string& keyword,
                       LoadDone done);
    BannerViewPtr create_banner(const std::string& unit);

    // The app-state notifier. report_app_state is what the platform calls when the program
    // goes to the background (false) or comes back (true).
    uint64_t subscribe_app_state(std::function<void(bool foreground)> fn);
    void unsubscribe_app_state(uint64_t id);
    void report_app_state(bool foreground);

    int loads_requested() const { return loads_; }

private:
    friend class FullScreenAd;
    friend class BannerView;
    void load(FullScreenAd::Kind kind, const std::string& unit, LoadDone done);
    bool initialized_ = false;
    bool main_thread_events_ = true;
    std::vector<std::string> test_devices_;
    std::vector<std::pair<uint64_t, std::function<void(bool)>>> app_state_;
    uint64_t next_sub_ = 0;
    int loads_ = 0;
};

// The first stand-in network of the current engine.
AdObjectNetwork& ad_object_network();

}  // namespace eng::sdk
