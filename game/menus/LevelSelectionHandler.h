#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace eng {
class Text;
class RectTransform;
class Scrollbar;
}  // namespace eng

namespace game {

// A face of a level button: its image's sprite and colour.
struct LevelFace {
    std::string sprite;
    eng::Color color{1, 1, 1, 1};
};

// The level-selection page: a scrolling row of level buttons numbered from 1. Levels up to the
// highest unlocked one show the open face; choosing one stores it as the current level and
// moves on to the gun upgrade page, a locked one answers with a toast.
class LevelSelectionHandler : public eng::Component {
public:
    static inline eng::Registered<LevelSelectionHandler> _instance;

    std::vector<eng::Ref<eng::GameObject>> mlist_Levels;
    std::vector<eng::Ref<eng::Text>> mlist_LevelNum;
    LevelFace spr_Lock, spr_Unlock;
    eng::Ref<eng::RectTransform> _content;
    eng::Ref<eng::Scrollbar> _horzBar;

    void awake() override { _instance = this; }
    void on_enable() override;
    void on_disable() override;
    void start() override;

    void Select_Level(int _val);
    void Set_ScrollOnPosition();
    void Check_Locks();
    void GotoUpgrade();
    // The star record of each level on its button ("Stars" child, one image per star).
    void ShowStars();

private:
    // The row from the content's children, once.
    void CollectLevels();
    bool collected_ = false;
};

}  // namespace game
