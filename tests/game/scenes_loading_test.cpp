/*
 * Checks three small pieces of scene flow: the loading page's move to the scene named in
 * StaticVariables::_sSceneToLoad, the quality level picked from the size of graphics memory, and
 * the retry that builds the active scene again. Each test drives its own harness by hand with step
 * and run_for, so a check falls at a chosen moment. The scene name is stored before the loading
 * scene is opened.
 */
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/core/scenes.h"
#include "game/hud/LoadingPage.h"
#include "game/hud/QualitySettingsInGame.h"
#include "game/hud/RetryCS.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"

using namespace game;

namespace {

struct Loading : ::testing::Test {
    eng::test::Harness h;
    void SetUp() override { begin_run(h.engine()); }
    // The result is null when the scene holds no page, so callers assert on it first.
    LoadingPage* open_loading_page() {
        eng::Scenes::load("LoadingScene");
        h.step();
        auto pages = eng::find_objects_of_type<LoadingPage>();
        return pages.empty() ? nullptr : pages[0];
    }
};

TEST_F(Loading, LoadsTheSceneAskedForAfterTwoSeconds) {
    eng::Audio::set_master_volume(1);
    StaticVariables::_sSceneToLoad = "0_Menu";
    // Held as a Ref because the page goes away with its scene, and the loop below asks after each
    // step whether it still exists.
    eng::Ref<LoadingPage> page = open_loading_page();
    ASSERT_TRUE(page);
    EXPECT_EQ(eng::Audio::master_volume(), 0.0f);
    h.step();
    EXPECT_EQ(page->txt_Loading1->text, "0 %");
    EXPECT_EQ(page->_ProgressBarSlider->fill_amount(), 0.0f);
    // Stops just short of two seconds, when the load must not have begun.
    h.run_for(1.95f);
    EXPECT_EQ(eng::Scenes::active_name(), "LoadingScene");
    EXPECT_FALSE(page->async);
    std::vector<std::string> labels;
    // Each label is read before the step that may remove the page; 20 steps bound the wait.
    for (int i = 0; i < 20 && page; ++i) {
        labels.push_back(page->txt_Loading1->text);
        h.step();
    }
    EXPECT_FALSE(page);
    EXPECT_EQ(eng::Scenes::active_name(), "0_Menu");
    EXPECT_NE(std::find(labels.begin(), labels.end(), "40 %"), labels.end());
}

TEST_F(Loading, WithNoSceneNamedThePageStaysAtZero) {
    StaticVariables::_sSceneToLoad = "";
    LoadingPage* page = open_loading_page();
    ASSERT_NE(page, nullptr);
    h.run_for(6);
    EXPECT_EQ(eng::Scenes::active_name(), "LoadingScene");
    EXPECT_FALSE(page->async);
    EXPECT_EQ(page->txt_Loading1->text, "0 %");
    EXPECT_EQ(page->_ProgressBarSlider->fill_amount(), 0.0f);
}

TEST_F(Loading, ProgressFillAndPercent) {
    LoadingPage* page = open_loading_page();
    ASSERT_NE(page, nullptr);
    struct Case {
        float progress, fill;
        const char* label;
    };
    // The bar shows the progress plus 0.1, so 0.3 fills 0.4 and a progress of 0.9 already reads
    // 100 %.
    for (auto c : {Case{0.0f, 0.1f, "10 %"}, Case{0.3f, 0.4f, "40 %"}, Case{0.9f, 1.0f, "100 %"}}) {
        page->ShowProgress(c.progress);
        EXPECT_FLOAT_EQ(page->_ProgressBarSlider->fill_amount(), c.fill);
        EXPECT_EQ(page->txt_Loading1->text, c.label);
    }
}

TEST(QualityChoice, ByGraphicsMemory) {
    eng::test::Harness h;
    // The pairs sit on both sides of each limit: 512 still gives 0 while 513 gives 2, and 1024
    // gives 2 while 1025 gives 3.
    const std::pair<int, int> cases[] = {{256, 0},  {512, 0},  {513, 2},
                                         {1024, 2}, {1025, 3}, {8192, 3}};
    for (auto [mb, level] : cases) {
        SCOPED_TRACE(mb);
        eng::SystemInfo::set_graphics_memory_size(mb);
        h.create("Quality")->add_component<QualitySettingsInGame>();
        h.step();
        EXPECT_EQ(eng::Quality::level(), level);
    }
}

TEST(Retry, ReloadsTheActiveSceneByName) {
    eng::test::Harness h;
    int builds = 0;
    eng::Scenes::manager().register_scene("Somewhere", 7, [&](eng::Scene& s) {
        ++builds;
        s.create("Utilities")->add_component<RetryCS>();
    });
    eng::Scenes::load("Somewhere");
    h.step(2);
    ASSERT_TRUE(RetryCS::myScript);
    RetryCS::myScript->LoadScene();
    h.step();
    // One build comes from the load above and the second from the retry.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(eng::Scenes::active_name(), "Somewhere");
}

}  // namespace
