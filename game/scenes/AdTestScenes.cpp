/*
 * Builds three developer screens for trying out the ad layer: a menu of operations, a landing page
 * for its play button, and a page of live ad states. The menu is driven by a table whose operation
 * strings go to MenuSample::OnBtnClick when a button is clicked. All three share one backdrop,
 * title and back button; the menu goes back to the main menu, the other two to the ad test menu.
 */
#include "game/scenes/AdTestScenes.h"

#include <string>
#include <vector>

#include "engine/core/scenes.h"
#include "engine/ui/graphic.h"
#include "game/ads/AdController.h"
#include "game/ads/AdManager.h"
#include "game/ads/MenuSample.h"
#include "game/scenes/CanvasKit.h"
#include "game/state/SceneNames.h"

namespace game {

namespace ad_test_scenes_detail {

struct AdTestOperation {
    // Handed unchanged to OnBtnClick and also used as the button object's name, so its spelling
    // has to stay in step with what MenuSample expects.
    const char* op;       // the ad test menu's operation
    const char* caption;  // what its button says
};

const std::vector<AdTestOperation>& Operations() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The order here is the order of the buttons on the grid.
    static const std::vector<AdTestOperation> ops = {
        {"PlayClick", "Play"},
        {"WatchVideo", "Watch video (+1000)"},
        {"ShowRewardVideoAd", "Rewarded video"},
        {"ShowRewardedAd", "Rewarded video (2)"},
        {"ShowAd", "Interstitial"},
        {"ShowInterstitialAd", "Interstitial (2)"},
        {"ReuestInterstitialAd", "Request interstitial"},
        {"ReuestRewardedAd", "Request rewarded"},
        {"CheckNShowBannerAd", "Show banner"},
        {"HideBannerAd", "Hide banner"},
        {"MoreGamesClick", "More games"},
        {"FBShareClick", "Share"},
        {"ValidateIronSource", "Check second network"},
        {"AdsCheckButtonClick", "Ads check page"},
        {"LBClick", "Leaderboards"},
        {"ACHClick", "Achievements"},
        {"SubmitScore", "Submit score 1000"},
        {"FBLoginClick", "Social login"},
        {"LoadIronSourceAd", "Load (second network)"},
        {"ShowIronSourceAd", "Show (second network)"},
        {"ShowIronSourceVideoAd", "Video (second network)"},
        {"RequestNativeAd", "Request native advert"},
        {"ShowNativeAd", "Show native advert"},
    };
    return ops;
}

// Returns the canvas's transform, which the builders use as the parent for the rest of the screen
// and as the place for its components.
eng::Transform* TestScreen(eng::Scene& s, const std::string& title) {
    kit::main_camera(s);
    auto* canvas = kit::canvas(s, "TestCanvas", true);
    eng::Transform* root = &canvas->transform();
    kit::page(s, root, "Background", {0.1f, 0.12f, 0.16f, 1});
    kit::label(s, root, "Title", {0.5f, 1}, {0, -60}, {1400, 80}, title, 52)->color = {0.95f, 0.75f,
                                                                                       0.2f, 1};
    return root;
}

void BackButton(eng::Scene& s, eng::Transform* root, const std::string& to) {
    kit::button(s, root, "Btn_Back", {0, 1}, {150, -60}, {240, 80}, "Back",
                [to] { eng::Scenes::load(to); });
}

// The states the ads check page shows, refreshed every frame.
class AdsCheckView : public eng::Component {
public:
    eng::Ref<eng::Text> Lines;
    void update() override {
        // The builder assigns the label only after adding the component, so an update without one
        // does nothing.
        if (!Lines) return;
        // Both singletons are looked up again each frame, so the page follows them if they appear
        // or go away while it is open.
        auto ctl = AdController::Instance.ref();
        auto am = AdManager::instance.ref();
        auto yes = [](bool b) { return std::string(b ? "yes" : "no"); };
        Lines->text =
            "Ad runner: " + yes(bool(am)) + "\nNetwork controller: " + yes(bool(ctl)) +
            (ctl ? "\nInterstitial requested: " + yes(ctl->IsInterstitialAdRequested) +
                       "\nRewarded requested: " + yes(ctl->IsRewardAdRequested) +
                       "\nRewarded available (second network): " +
                       yes(ctl->IsIronSourceRewardedVideoAvailable()) + "\nBanner loaded: " +
                       yes(ctl->IsAdmobBannerAdLoaded || ctl->IsIronsourceBannerAdLoaded)
                 : std::string());
    }
};

}  // namespace ad_test_scenes_detail

namespace atd = ad_test_scenes_detail;

void build_menu_sample_scene(eng::Scene& s) {
    eng::Transform* root = atd::TestScreen(s, "Ad test menu");
    atd::BackButton(s, root, SceneNames::Menu);
    auto* sample = root->game_object().add_component<MenuSample>();
    sample->CoinsTxt = kit::label(s, root, "CoinsTxt", {1, 1}, {-200, -60}, {360, 60}, "", 36);
    // The click handlers hold this reference instead of the raw pointer, so each can test that the
    // component still exists before calling it.
    eng::Ref<MenuSample> m = sample;
    const auto& ops = atd::Operations();
    // Cells are 440 by 100 apart and buttons 420 by 84, leaving gaps of 20 and 16. The 23
    // operations fill five rows of four and a last row of three.
    const auto cells = kit::grid(int(ops.size()), 4, {440, 100}, {0, 330});
    kit::ButtonStyle style;
    style.font_size = 24;
    style.highlight = true;
    for (size_t i = 0; i < ops.size(); ++i) {
        // Each handler captures its own copy of the string, independent of the loop variable.
        const std::string op = ops[i].op;
        kit::button(
            s, root, op, {0.5f, 0.5f}, cells[i], {420, 84}, ops[i].caption,
            [m, op] {
                if (m) m->OnBtnClick(op);
            },
            style);
    }
}

void build_level_selection_sample_scene(eng::Scene& s) {
    eng::Transform* root = atd::TestScreen(s, "Level selection (test scene)");
    atd::BackButton(s, root, SceneNames::MenuSample);
    kit::label(s, root, "Hint", {0.5f, 0.5f}, {0, 0}, {1400, 60},
               "The ad test menu's play button lands here.", 32);
}

void build_ads_check_scene(eng::Scene& s) {
    eng::Transform* root = atd::TestScreen(s, "Ads check");
    atd::BackButton(s, root, SceneNames::MenuSample);
    auto* view = root->game_object().add_component<atd::AdsCheckView>();
    view->Lines = kit::label(s, root, "Lines", {0.5f, 0.5f}, {0, 0}, {1400, 600}, "", 34);
}

}  // namespace game
