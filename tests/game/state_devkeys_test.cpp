#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/level/LevelInfo.h"
#include "game/state/DevelopmentKeys.h"
#include "support/harness.h"

// The crouch key must not count targets unless the developer shortcuts are asked for.
TEST(DevelopmentKeys, TargetShortcutOnlyWhenSwitchedOn) {
    for (bool on : {false, true}) {
        eng::EngineConfig config;
        if (on) config.settings[game::run_settings::DevKeys] = "1";
        eng::test::Harness h(config);
        auto* root = h.create("level");
        auto* wave = h.create("wave", &root->transform());
        auto* targets = h.create("targets", &root->transform());
        h.create("t1", &targets->transform());
        h.create("t2", &targets->transform());
        game::LevelInfo* info = nullptr;
        {
            eng::ConstructionBatch batch;
            info = root->add_component<game::LevelInfo>();
            game::LevelInfo::Waves w;
            w.mg_WaveObj = wave;
            w.mg_EnemyObj = targets;
            info->m_LevelData.m_Waves.push_back(w);
        }
        h.step();
        {
            int before = info->_iKilledCount;
            eng::Input::inject_key(eng::Key::C, true);
            h.step();
            eng::Input::inject_key(eng::Key::C, false);
            h.step();
            EXPECT_EQ(info->_iKilledCount - before, on ? 1 : 0) << "shortcut on: " << on;
        }
    }
}
