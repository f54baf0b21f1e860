// Pictures of the menu pages for people to look at (docs/screenshots, redrawn by
// scripts/screenshots): the main menu, level selection and the gun upgrade page, each checked to
// show a page with its panels and text rather than an empty view.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/harness.h"
#include "engine/core/scenes.h"
#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"
#include "game/menus/MenuHandler.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"

namespace menu_pictures_tests {

using namespace game;

std::filesystem::path menu_picture_dir() {
    auto dir = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}

size_t menu_picture_colours(const std::vector<uint8_t>& px) {
    std::vector<bool> seen(1 << 15);
    size_t n = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        size_t key = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3);
        if (!seen[key]) {
            seen[key] = true;
            ++n;
        }
    }
    return n;
}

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
        EXPECT_GT(menu_picture_colours(px), 60u) << shot.file;
        ASSERT_TRUE(eng::write_png((menu_picture_dir() / shot.file).string(), W, H, px, &err))
            << err;
    }
}

}  // namespace menu_pictures_tests
