#include "game/hud/LoadingPage.h"

#include <algorithm>

#include "engine/core/scenes.h"
#include "game/services/Services.h"
#include "game/state/StaticVariables.h"

namespace game {

void LoadingPage::awake() {
    // The scene that is loaded sets the volume again from the sound switch.
    services::SilenceForLoading();
}

void LoadingPage::start() {
    if (_ProgressBarSlider) _ProgressBarSlider->set_fill_amount(0);
    if (txt_Loading1) txt_Loading1->text = "0 %";
    invoke("StartLoad", 2.0f, [this] { StartLoad(); });
}

void LoadingPage::StartLoad() {
    const std::string& name = StaticVariables::_sSceneToLoad;
    if (name.empty()) return;  // nothing asked for: the page stays
    async = eng::Scenes::load_async(name);
}

void LoadingPage::update() {
    if (async && !async->is_done()) ShowProgress(async->progress());
}

void LoadingPage::ShowProgress(float progress) {
    float fill = std::clamp(progress + 0.1f, 0.0f, 1.0f);
    if (_ProgressBarSlider) _ProgressBarSlider->set_fill_amount(fill);
    if (txt_Loading1) txt_Loading1->text = std::to_string(int(fill * 100.0f)) + " %";
}

}  // namespace game
