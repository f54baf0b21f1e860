/*
 * Holds one pending answer while the page is visible: Open() stores it and shows the page, and a
 * button hands it the choice.
 */
#include "game/services/ConsentPage.h"

namespace game {

void ConsentPage::awake() {
    Instance = this;
    game_object().set_active(false);
}

void ConsentPage::Open(std::function<void(bool)> answer) {
    answer_ = std::move(answer);
    game_object().set_active(true);
}

void ConsentPage::Answer(bool consented) {
    // The callback is taken out and cleared before it runs, so a second press finds nothing to
    // call, and a callback that calls Open() again does not get its new answer wiped.
    auto answer = std::move(answer_);
    answer_ = nullptr;
    game_object().set_active(false);
    if (answer) answer(consented);
}

}  // namespace game
