#pragma once
#include <array>
#include <string>

#include "engine/core/object.h"

namespace game {

// Pages the ad layer opens: the menu promotion, the reward and rating pop-ups after level
// results and on the main menu, and the overlay behind an on-demand rewarded video.
enum class AdPopUp {
    MenuPromotion,
    DailyGift,
    OfflineEarnings,
    RatePage,
    SharePage,
    GiftBox,
    WatchToUnlock,
    AdBreak,
    Count
};
const char* AdPopUpName(AdPopUp p);

// Base of every page the ad layer opens. A page derives from it, names its kind, and is found
// while it exists (the last one created wins), so the ad layer never depends on the page's
// own class and a scene without the page simply skips it.
class AdPopUpPage : public eng::Component {
public:
    explicit AdPopUpPage(AdPopUp kind) : kind_(kind) {}
    AdPopUp kind() const { return kind_; }
    // `value`: the hours of absence for the offline earnings; ignored by the others.
    virtual void Open(double value) = 0;
    virtual void Close() {}
    virtual bool IsOpened() const { return game_object().active_in_hierarchy(); }

    void awake() override;
    static AdPopUpPage* Find(AdPopUp kind);

private:
    AdPopUp kind_;
    static inline eng::PerEngine<std::array<eng::Ref<AdPopUpPage>, size_t(AdPopUp::Count)>> pages_;
};

// The two claim stamps the main-menu pop-ups are decided by (kept by the reward pages' date
// service, which derives from this).
class AdClaimDates : public eng::Component {
public:
    virtual double HoursSinceDailyGift() const = 0;
    virtual double HoursSinceOfflineEarnings() const = 0;
    void awake() override { instance_ = this; }
    static AdClaimDates* Find() { return instance_.get(); }

private:
    static inline eng::Registered<AdClaimDates> instance_;
};

}  // namespace game
