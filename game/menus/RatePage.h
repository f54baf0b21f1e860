#pragma once
#include <vector>

#include "engine/ui/event.h"
#include "game/ads/AdPopUpPage.h"

namespace eng {
class Text;
}

namespace game {

// The star rating page: four or five stars send the player to the game's store page; fewer
// thank the player. Either way the player counts as having rated.
class RatePage : public AdPopUpPage {
public:
    RatePage() : AdPopUpPage(AdPopUp::RatePage) {}
    static inline eng::Registered<RatePage> instance;
    static inline const std::string IsRatedKey = "IsRated";

    eng::Ref<eng::GameObject> PopUp, RateBtn, ThankYouBtn;
    std::vector<eng::Ref<eng::GameObject>> FillStars;  // the five filled stars, in order
    eng::Ref<eng::Text> Desc;

    // Called when the player has rated; rate buttons subscribe. Per run.
    static eng::Event<>& RateSuccessCallBack();

    void awake() override;
    void Open();
    void Open(double) override { Open(); }
    void StarClick(int StarCount);
    void RateClick();
    void ThankYouClick();
    void Close() override;

private:
    void Rated(bool open_store);
};

}  // namespace game
