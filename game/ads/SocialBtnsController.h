#pragma once
#include <string>

#include "engine/core/object.h"

namespace eng {
class Text;
}

namespace game {

// The social panel: one button at a time for a social page not opened yet, in turn; pressing
// it opens the page and credits its coins once.
class SocialBtnsController : public eng::Component {
public:
    static inline eng::Registered<SocialBtnsController> instance;

    eng::Ref<eng::GameObject> FacebookBtn, YoutubeBtn, TwitterBtn, InstagramBtn;
    eng::Ref<eng::Text> FBCoinsText, YoutubeCoinsText, TwitterCoinsText, InstagramCoinsText;
    int FBRewardCoins = 500, YoutubeRewardCoins = 500, TwitterRewardCoins = 500,
        InstagramRewardCoins = 500;
    int BtnType = 0;
    bool IsFoundPossibility = false;

    void awake() override { instance = this; }
    void on_enable() override;
    void Open();
    void Close();
    // Button entries.
    void OnFacebook();
    void OnYoutube();
    void OnTwitter();
    void OnInstagram();
    // Shows the next unused page's button (none when all four are used).
    void ChooseButton();

private:
    void HideAll();
};

}  // namespace game
