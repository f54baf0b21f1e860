#pragma once
#include <vector>

#include "engine/core/object.h"
#include "game/ui/TweenHandler.h"

namespace game {

// Plays the show and hide animations of every element of a page at once.
class PageAnimHandler : public eng::Component {
public:
    std::vector<eng::Ref<TweenHandler>> Tween_Objs;
    bool mb_FstTime = false;

    void awake() override;
    void on_enable() override { mb_FstTime = true; }

    void Call_TweenIn();
    void Call_TweenOut();
};

}  // namespace game
