#pragma once
// The one door from game code to the app services of the first scene: the sound holders, the
// ad runner, analytics and the page animators. Each call is skipped when its service is absent
// from the run (a test or a level started on its own), so callers never test for them.
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game::services {

enum class Sound { LevelComplete, LevelFail };
enum class Action { Lvl_Win, Lvl_Fail };
enum class Page { Menu, LvlSelection, Upgrade, InGame, LCPage, LFPage };

// Sound
void PlaySoundAfterStopAll(Sound s);
void StopAllSounds();
// Sets the master volume from the sound switch, stops what plays and starts the level music.
void StartLevelMusic();
void PlayBulletSound(eng::Vec3 at, float volume = 1.0f);
void PlayExplosionSound(eng::Vec3 at);
// One pass of a clip of content/sounds/ by name ("reload", "hit", "die") at a point.
void PlayEffect(const char* clip, eng::Vec3 at, float volume = 1.0f);
// The menu's music loop after stopping what plays; the press of a menu button.
void StartMenuMusic();
void PlayButtonSound();
// The player's own holder: the gunfire loop, and the death sound after stopping it.
void StopPlayerBulletSound();
void PlayPlayerDieSound();
// The menu music, without stopping what plays (a page of the menu reopening).
void PlayMenuMusic();
// Sets the master volume to the stored sound switch (1 on, 0 off).
void ApplySoundSwitch();
// Flips the sound switch and applies it.
void ToggleSound();

// Ads
void RunAction(Action a, int level, int coins);
void RunPage(Page p, int level, int coins);
// Answers `cb` once with whether the player earned the reward.
void ShowRewardVideo(std::function<void(bool rewarded)> cb);
void ShowMoreGames();
void OpenPrivacyPolicy();
void Toast(const std::string& msg);

// Analytics
void LogEvent(const std::string& name);
void SetAnalyticsStartFrom(int v);
void InGameStartAnalytics(int level);
void LevelCompleteAnalytics(int level);
void LevelFailAnalytics(int level);

// Page animation
void PageTweenIn(const eng::Ref<eng::GameObject>& page);

}  // namespace game::services
