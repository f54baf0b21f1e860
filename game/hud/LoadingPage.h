#pragma once
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"

namespace game {

// The loading scene's page: loads the scene asked for in the background and shows how far it
// has come.
class LoadingPage : public eng::Component {
public:
    std::shared_ptr<eng::AsyncLoad> async;  // the running load, if any
    eng::Ref<eng::Image> _ProgressBarSlider;
    eng::Ref<eng::Text> txt_Loading1;  // percent
    eng::Ref<eng::Text> txt_Loading;   // caption
    int length = 0;
    std::string _str = "Loading";
    float timer = 0;

    void awake() override;
    void start() override;
    void update() override;

    // Fill and percent label for a load progress of 0..0.9.
    void ShowProgress(float progress);

private:
    void StartLoad();
};

}  // namespace game
