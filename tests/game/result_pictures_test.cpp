// Pictures of the result screens and a reward page for people to look at (docs/screenshots):
// the level-complete screen's star burst and its report after a won level, and the daily gift.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/scenes.h"
#include "engine/core/wall_clock.h"
#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"
#include "game/hud/Tween_LC.h"
#include "game/level/GameManager.h"
#include "game/menus/DailyGiftPage.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"
#include "support/pictures.h"

namespace result_pictures_tests {

using namespace game;

TEST(ResultPictures, LevelCompleteAfterAWonLevelAndTheDailyGift) {
    constexpr int W = 1280, H = 720;
    eng::test::Harness h;
    eng::OffscreenRenderer off;
    std::string err;
    if (!off.open(W, H, &err)) GTEST_SKIP() << "no GL context here: " << err;
    StaticVariables::set_iHelpDone(1);
    StaticVariables::set_mi_CurrentLevel(2);
    begin_run(h.engine());
    ASSERT_TRUE(eng::Scenes::load("2_Military_Envi"));
    h.step(3);
    auto gm = GameManager::myScript.ref();
    gm->TotalKills = 9;
    gm->HeadShotCount = 3;
    gm->ShootedBulletCount = 30;
    h.step();
    gm->LevelWin_Call(0);
    h.run_for(2.4f);  // the burst and the three stars
    auto stars = off.render();
    ASSERT_TRUE(eng::write_png((eng::test::picture_dir() / "level_complete_stars.png").string(), W,
                               H, stars, &err))
        << err;
    h.run_for(6.0f);  // the report, every figure counted
    auto* lc = gm->LevelComplete_Obj->get_component<Tween_LC>();
    ASSERT_TRUE(lc);
    EXPECT_EQ(lc->Text_Accu->text, "30%");
    auto report = off.render();
    EXPECT_GT(eng::test::picture_colours(report), 200u);
    ASSERT_TRUE(eng::write_png((eng::test::picture_dir() / "level_complete.png").string(), W, H,
                               report, &err))
        << err;

    eng::WallClock::advance(25 * 3600.0);
    ASSERT_TRUE(eng::Scenes::load("0_Menu"));
    h.step(3);
    ASSERT_TRUE(DailyGiftPage::Instance);
    DailyGiftPage::Instance->Open();
    h.run_for(3.0f);
    auto gift = off.render();
    EXPECT_GT(eng::test::picture_colours(gift), 100u);
    ASSERT_TRUE(
        eng::write_png((eng::test::picture_dir() / "daily_gift.png").string(), W, H, gift, &err))
        << err;
}

}  // namespace result_pictures_tests
