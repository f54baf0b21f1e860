// Pictures of the menu pages for people to look at (docs/screenshots, redrawn by
// scripts/screenshots): the main menu, level selection and the gun upgrade page, each checked to
// show a page with its panels and text rather than an empty view.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/scenes.h"
#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"
#include "game/menus/MenuHandler.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"
#include "support/pictures.h"

namespace menu_pictures_tests {

using namespace game;

TEST(MenuPictures, MainMenuLevelSelectionAndUpgrades) {
    constexpr int W = 1280, H = 720;
    eng::test::Harness h;
    eng::OffscreenRenderer off;
    std::string err;
    if (!off.open(W, H, &err)) GTEST_SKIP() << "no GL context here: " << err;
    StaticVariables::set_iHelpDone(1);
    begin_run(h.engine());
    ASSERT_TRUE(eng::Scenes::load("0_Menu"));
    h.run_for(1.5f);
    auto menu = MenuHandler::_instance.ref();
    ASSERT_TRUE(menu);
    struct Shot {
        const char* file;
        void (*open)(MenuHandler&);
    };
    const Shot shots[] = {
        {"menu.png", [](MenuHandler&) {}},
        {"level_selection.png", [](MenuHandler& m) { m.Call_LvlSel(true); }},
        {"upgrades.png",
         [](MenuHandler& m) {
             m.Call_LvlSel(false);
             m.Call_Upgrade(true);
         }},
    };
    for (const Shot& shot : shots) {
        shot.open(*menu);
        h.run_for(1.5f);  // the page's show tweens
        auto px = off.render();
        EXPECT_GT(eng::test::picture_colours(px), 60u) << shot.file;
        ASSERT_TRUE(eng::write_png((eng::test::picture_dir() / shot.file).string(), W, H, px, &err))
            << err;
    }
}

}  // namespace menu_pictures_tests
