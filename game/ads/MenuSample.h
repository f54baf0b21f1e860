#pragma once
#include <string>

#include "engine/core/object.h"

namespace eng {
class Text;
}

namespace game {

// The ad test menu: one button per ad-layer operation, for checking the ad layer by hand.
// Only reachable with the developer switch. Keeps its own coin counter ("MyCoins").
class MenuSample : public eng::Component {
public:
    eng::Ref<eng::Text> CoinsTxt;

    void start() override;
    // The button entry, by the operation's name; false for a name it does not know.
    bool OnBtnClick(const std::string& name);
    static int MyCoins();

private:
    void ShowCoins();
};

}  // namespace game
