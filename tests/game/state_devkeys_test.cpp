#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/level/LevelInfo.h"
#include "game/state/DevelopmentKeys.h"
#include "support/harness.h"

// The target shortcut works only when the developer shortcuts are asked for, and never on the
// crouch key.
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
        // K counts a target when the shortcuts are on; C, the crouch key, never does.
        for (eng::Key k : {eng::Key::K, eng::Key::C}) {
            int before = info->_iKilledCount;
            eng::Input::inject_key(k, true);
            h.step();
            eng::Input::inject_key(k, false);
            h.step();
            EXPECT_EQ(info->_iKilledCount - before, on && k == eng::Key::K ? 1 : 0)
                << "shortcut on: " << on << ", key " << eng::key_name(k);
        }
    }
}
