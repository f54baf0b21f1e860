// The two sound holders through the services door: the sound switch over every source and
// across a scene load, stop-all, every sound generated, and positional gunfire and explosions
// heard from the camera (through the null backend's record of what each voice sounded like).
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_system.h"
#include "engine/core/camera.h"
#include "engine/core/scenes.h"
#include "game/services/Services.h"
#include "game/services/SoundHolders.h"
#include "game/services/Sound_Manager.h"
#include "game/services/SoundsManager.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"

namespace {

namespace svc = game::services;

// Plays sounds through the services calls and judges them by what the null audio backend recorded:
// the gains each voice had when it started, and the gains the mixer holds now. Every fixture test
// starts with both holders installed and a camera at the origin, which serves as the listener. A
// test usually requests a sound and steps the harness before reading the newest record for that
// clip. The last test leaves the fixture out and makes the same calls with no holders in place.
struct SoundServices : ::testing::Test {
    eng::test::Harness h;
    void SetUp() override {
        game::StaticVariables::ResetRunOnly();
        // The second scene has a main camera of its own but no holders. Holders found after
        // loading it must therefore have been carried over from the first scene.
        h.engine().scenes().register_scene("Level", 3, [](eng::Scene& s) {
            auto* cam = s.create("Main Camera");
            cam->tag = "MainCamera";
            cam->add_component<eng::Camera>();
        });
        eng::ConstructionBatch batch;
        game::install_sound_holders(*h.create("services"));
        auto* cam = h.create("Main Camera");
        cam->tag = "MainCamera";
        cam->add_component<eng::Camera>();  // at the origin, looking along +z, right is +x
    }
    game::Sound_Manager& SM() { return *game::Sound_Manager::_instance; }
    eng::NullAudioBackend& Null() {
        // The cast is to a reference, so running with another backend throws std::bad_cast instead
        // of returning null.
        return dynamic_cast<eng::NullAudioBackend&>(eng::Audio::system().backend());
    }
    // What the last voice of `clip` sounded like when it started.
    eng::NullAudioBackend::Heard Last(const std::string& clip) {
        // Searches from the newest record back, so a clip started several times yields its latest
        // start. The result is a copy and stays valid when more voices are recorded.
        for (auto it = Null().heard().rbegin(); it != Null().heard().rend(); ++it)
            if (it->clip == clip) return *it;
        // ASSERT macros need a function returning void, so this reports a failure that does not
        // stop the test. The caller goes on with a default record.
        ADD_FAILURE() << "never heard " << clip;
        return {};
    }
    // Reads the current gains, not the ones at the start, so a change of volume during playback
    // shows. With no voices at all it returns true, so a caller wanting proof of muting must also
    // check that voices exist.
    bool AllSilent() {
        for (const auto& v : eng::Audio::system().mixer().voices())
            if (v.gains.left != 0 || v.gains.right != 0) return false;
        return true;
    }
};

TEST_F(SoundServices, EverySoundOfBothHoldersHasItsGeneratedClip) {
    auto& sm = SM();
    // Holds the addresses of the reference members, so each one is tested for being set before its
    // clip is read.
    for (auto* src : {&sm.Sound_Menu, &sm.Sound_PlayBG, &sm.Sound_Levelcomplete, &sm.Sound_LeveFail,
                      &sm.Sound_Button, &sm.Sound_Bullet, &sm.Sound_Explosion, &sm.Sound_Reload,
                      &sm.Sound_Hit, &sm.Sound_Footstep}) {
        ASSERT_TRUE(*src);
        EXPECT_TRUE((*src)->clip) << (*src)->game_object().name;
    }
    EXPECT_EQ(sm.mlist_Sounds.size(), 10u) << "one source per child, collected at creation";
    auto& player = *game::SoundsManager::myScript;
    // These two members are game objects, not audio sources, so the source is fetched from each
    // object first.
    for (auto* o : {&player.Sound_Bullet, &player.Sound_Die})
        EXPECT_TRUE((*o)->get_component<eng::AudioSource>()->clip) << (*o)->name;
}

TEST_F(SoundServices, TheSwitchMutesEverySourceAndHoldsAcrossASceneLoad) {
    svc::StartMenuMusic();
    svc::PlaySound(svc::Sound::Hit);
    svc::PlayExplosionSound({0, 0, 5});
    h.step();
    // Proves that something is audible before the switch; otherwise the silence checked below
    // could be there from the start.
    ASSERT_FALSE(AllSilent());
    svc::ToggleSound();  // the menu's sound button
    EXPECT_EQ(game::StaticVariables::_iSoundStatus(), 0);
    EXPECT_EQ(eng::Audio::master_volume(), 0.0f);
    // Switching off mutes through the master volume and leaves the voices running. Without this
    // count, AllSilent would also pass if the switch had simply stopped everything.
    EXPECT_GT(eng::Audio::voice_count(), 0);
    EXPECT_TRUE(AllSilent());

    // Compared again after the load: a lost source or a second set collected by the surviving
    // holder would change the size.
    const size_t sources = SM().mlist_Sounds.size();
    eng::Scenes::load("Level");
    h.step(2);
    ASSERT_TRUE(game::Sound_Manager::_instance) << "the holder survives the load";
    ASSERT_TRUE(game::SoundsManager::myScript);
    EXPECT_EQ(SM().mlist_Sounds.size(), sources);
    for (auto& s : SM().mlist_Sounds) EXPECT_TRUE(s);
    svc::StartLevelMusic();  // the level's start applies the stored switch
    svc::PlayBulletSound({0, 0, 2});
    h.step();
    EXPECT_TRUE(SM().Sound_PlayBG->is_playing());
    // This reads the gain recorded when the shot started, so a sound begun while the switch is off
    // must be silent from its very start.
    EXPECT_EQ(Last("gunshot").left, 0.0f);
    EXPECT_TRUE(AllSilent());

    // The second flip goes straight to the holder, the first having come through ToggleSound:
    // status goes 0 to 1 and volume 0 to 1. The voices begun while muted become audible without
    // being started again.
    SM().ChangeSoundState();  // twice: back to the first values
    EXPECT_EQ(game::StaticVariables::_iSoundStatus(), 1);
    EXPECT_EQ(eng::Audio::master_volume(), 1.0f);
    EXPECT_FALSE(AllSilent());
}

TEST_F(SoundServices, StopAllStopsEveryChildSoundWhoeverStartedIt) {
    svc::StartLevelMusic();
    SM().Sound_Hit->play();             // started by some other part directly
    svc::PlayEffect("die", {0, 0, 2});  // a clip the holder has no source of its own for
    svc::PlayBulletSound({1, 0, 4});
    svc::PlayExplosionSound({-3, 0, 9});
    h.step();
    // Five sounds were requested: music, hit, die, gunshot and explosion. Requiring at least four
    // running voices keeps the zero below from passing merely because nothing had played.
    ASSERT_GE(eng::Audio::voice_count(), 4);
    svc::StopAllSounds();
    // Read without a step in between, so the voices must be gone as soon as the call returns.
    EXPECT_EQ(eng::Audio::voice_count(), 0);
    for (auto& s : SM().mlist_Sounds) EXPECT_FALSE(s->is_playing()) << s->game_object().name;
}

TEST_F(SoundServices, ThePlayersDeathStopsTheGunfireLoopBeforeItsOwnSound) {
    auto* loop = game::SoundsManager::myScript->Sound_Bullet->get_component<eng::AudioSource>();
    auto* die = game::SoundsManager::myScript->Sound_Die->get_component<eng::AudioSource>();
    // Started directly on the source, so the death call has a running loop to stop. Both flags are
    // read with no frame in between.
    loop->play();
    svc::PlayPlayerDieSound();
    EXPECT_FALSE(loop->is_playing());
    EXPECT_TRUE(die->is_playing());
}

TEST_F(SoundServices, GunfireIsLouderNearTheCameraThanFarAway) {
    svc::PlayBulletSound({0, 0, 3});
    h.step();
    // Kept as a copy before the next shot, because Last would then return the newer gunshot.
    const auto near = Last("gunshot");
    svc::PlayBulletSound({0, 0, 60});
    h.step();
    const auto far = Last("gunshot");
    EXPECT_TRUE(near.spatial && far.spatial);
    // Both shots lie straight ahead and are centred, so comparing the left channel alone is
    // enough. At 60 units the shot must still be audible, while at 400 both channels must be zero.
    EXPECT_GT(near.left, far.left * 5);
    EXPECT_GT(far.left, 0.0f);
    EXPECT_FLOAT_EQ(near.left, near.right) << "straight ahead: centred";
    svc::PlayBulletSound({0, 0, 400});  // past hearing
    h.step();
    EXPECT_EQ(Last("gunshot").left + Last("gunshot").right, 0.0f);
}

TEST_F(SoundServices, ExplosionsPanTowardsTheSideTheyAreOn) {
    svc::PlayExplosionSound({10, 0, 0});
    h.step();
    const auto right = Last("explosion");
    EXPECT_GT(right.right, right.left * 4);
    svc::PlayExplosionSound({-10, 0, 0});
    h.step();
    const auto left = Last("explosion");
    EXPECT_GT(left.left, left.right * 4);
    // The listener follows the camera: turned round, the right-hand blast is on the left.
    eng::Camera::main()->transform().set_rotation(
        glm::angleAxis(glm::pi<float>(), eng::Vec3{0, 1, 0}));
    // Half a turn about y makes the camera face -z, with its right along -x. The same point, x =
    // 10, which was louder on the right at first, must now be louder on the left by the same
    // factor of four.
    svc::PlayExplosionSound({10, 0, 0});
    h.step();
    const auto turned = Last("explosion");
    EXPECT_GT(turned.left, turned.right * 4);
}

TEST(SoundsWithoutHolders, EveryCallIsSkipped) {
    // A bare harness without install_sound_holders: each call has to return without a holder to
    // play through, and no voice may result.
    eng::test::Harness h;
    svc::StartMenuMusic();
    svc::StartLevelMusic();
    svc::PlaySound(svc::Sound::Button);
    svc::PlayBulletSound({0, 0, 1});
    svc::PlayPlayerDieSound();
    svc::PlayEffect("hit", {0, 0, 1});
    h.step();
    EXPECT_EQ(eng::Audio::voice_count(), 0);
}

}  // namespace
