#include "game/ui/PageAnimHandler.h"

namespace game {

void PageAnimHandler::awake() {
    Tween_Objs.clear();
    for (TweenHandler* t : game_object().get_components_in_children<TweenHandler>(false))
        Tween_Objs.emplace_back(t);
}

void PageAnimHandler::Call_TweenIn() {
    // A page built hidden wakes before its children count as shown, so it finds its elements
    // the first time it is asked to play.
    if (Tween_Objs.empty()) awake();
    auto list = Tween_Objs;
    for (auto& t : list)
        if (t) t->Call_Anim();
}

void PageAnimHandler::Call_TweenOut() {
    auto list = Tween_Objs;
    for (auto& t : list)
        if (t) t->Reverse_Anim();
}

}  // namespace game
