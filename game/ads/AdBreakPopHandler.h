#pragma once
#include "engine/core/object.h"
#include "game/ads/AdPopUpPage.h"

namespace game {

// The ad-break overlay shown while a rewarded video is loaded on demand.
class AdBreakPopHandler : public AdPopUpPage {
public:
    static inline eng::Registered<AdBreakPopHandler> Instance;

    AdBreakPopHandler() : AdPopUpPage(AdPopUp::AdBreak) {}
    void awake() override;
    void Open(double value = 0) override;
    void Close() override;
    bool IsOpened() const override { return opened_; }

private:
    bool opened_ = false;
};

}  // namespace game
