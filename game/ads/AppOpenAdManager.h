#pragma once
#include <functional>

#include "engine/core/object.h"
#include "engine/sdk/ad_object_network.h"

namespace game {

// The first network's app-open advert: shown when the game comes back to the foreground and,
// once, while the game is launching. An advert older than TIMEOUT is not shown.
class AppOpenAdManager : public eng::Component {
public:
    static inline eng::Registered<AppOpenAdManager> instance;
    static constexpr double TIMEOUT = 4 * 3600.0;  // seconds

    eng::sdk::FullScreenAdPtr AdmobAppOpenAd;
    bool isShowingAd = false;
    double _expireTime = 0;  // when the held advert arrived, on Clock
    // The one clock arrival and availability are measured on (real seconds of the run).
    std::function<double()> Clock;

    void awake() override;
    void LoadAd();
    bool IsAdAvailable() const;
    void ShowAdIfAvailable();

private:
    double Now() const;
};

}  // namespace game
