#pragma once
#include <vector>

#include "engine/core/object.h"

namespace game {

// The game manager's level-complete screen. For now the gold stars the level-complete
// bookkeeping lights; the title burst and the statistic panels follow.
class Tween_LC : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> StarsGrey, StarsGold;  // three each, in order

    void OnStar1() { ShowGoldStar(0); }
    void OnStar2() { ShowGoldStar(1); }
    void OnStar3() { ShowGoldStar(2); }

private:
    void ShowGoldStar(size_t i);
};

}  // namespace game
