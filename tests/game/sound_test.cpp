// The clips of content/sounds/ reach the player: the start scene's sound holders carry them and
// the level plays its music, gunfire, hits, deaths and result jingle (read from the null
// backend's record of what was started).
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/scenes.h"
#include "engine/input/input.h"
#include "game/ads/AdManager.h"
#include "game/enemies/EnemyStatus.h"
#include "game/level/GameManager.h"
#include "game/level/Level_Info.h"
#include "game/level/PlayerManager.h"
#include "game/scenes/Run.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/Sound_Manager.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/WeaponManger.h"
#include "support/harness.h"

namespace {

using namespace game;

TEST(Sounds, TheStartHoldersCarryTheClipsAndALevelSoundsAsItIsPlayed) {
    eng::test::Harness h;
    begin_run(h.engine());
    StaticVariables::set_iHelpDone(1);
    StaticVariables::set_mi_CurrentLevel(1);
    ASSERT_TRUE(eng::Scenes::load("Start"));
    h.step(2);
    auto sm = Sound_Manager::_instance.ref();
    ASSERT_TRUE(sm);
    EXPECT_EQ(sm->mlist_Sounds.size(), 10u);
    for (auto& src : sm->mlist_Sounds) {
        ASSERT_TRUE(src);
        EXPECT_TRUE(src->clip) << src->game_object().name;
    }

    ASSERT_TRUE(AdManager::instance);
    AdManager::instance->IsMenuLoaded = true;  // the level is opened here, not the menu
    ASSERT_TRUE(eng::Scenes::load("1_Mud_Envi"));
    h.step(3);
    EXPECT_EQ(eng::Audio::started_count("music_level"), 1);
    EXPECT_TRUE(sm->Sound_PlayBG->is_playing());

    // One shot of the gun in hand.
    const int shots = eng::Audio::started_count("gunshot");
    eng::Input::inject_key(eng::Key::F, true);
    h.step(2);
    eng::Input::inject_key(eng::Key::F, false);
    h.step();
    ASSERT_GT(GameManager::myScript->ShootedBulletCount, 0);
    EXPECT_GT(eng::Audio::started_count("gunshot"), shots);

    PlayerManager::myScript->PlayerDamage(10);
    EXPECT_EQ(eng::Audio::started_count("hit"), 1);

    // Every soldier falls (one death sound each), and the win plays its jingle.
    auto waves = Level_Info::myScript.ref();
    int kills = 0;
    for (int guard = 0;
         guard < 40 && GameManager::myScript->CurrentGameState == GameStates::At_InGame; ++guard) {
        for (auto* s : eng::find_objects_of_type<EnemyStatus>())
            if (s->CurrentHealth() > 0) {
                s->ApplyDamage(1000, 0);
                ++kills;
            }
        h.run_for(0.5f);
    }
    EXPECT_EQ(eng::Audio::started_count("die"), kills);
    h.run_for(2.5f);
    ASSERT_TRUE(GameManager::myScript);
    EXPECT_EQ(GameManager::myScript->CurrentGameState, GameStates::At_LC);
    EXPECT_EQ(eng::Audio::started_count("level_complete"), 1);
    EXPECT_FALSE(sm->Sound_PlayBG->is_playing());
}

}  // namespace
