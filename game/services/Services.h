#pragma once
// The one door from game code to the app services of the first scene: the sound holders, the
// ad runner, sharing, toasts, analytics and the page animators. Each call is skipped when its
// service is absent from the run (a test or a level started on its own), so callers never test
// for them.
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game::services {

// The shared sounds of the sound holder.
enum class Sound { LevelComplete, LevelFail, Button, Reload, Hit, Footstep, Explosion, Bullet };
enum class Action { Lvl_Win, Lvl_Fail };
enum class Page { Menu, LvlSelection, Upgrade, InGame, LCPage, LFPage };

// Sound. Every sound plays on a source of the sound holder, so stop-all and the sound switch
// reach it.
void PlaySound(Sound s);
// Heard from `at`: volume and pan from where the camera is.
void PlaySoundAt(Sound s, eng::Vec3 at, float volume = 1.0f);
void PlaySoundAfterStopAll(Sound s);
void StopAllSounds();
// Sets the master volume from the sound switch, stops what plays and starts the level music.
void StartLevelMusic();
// The same with the menu's music loop.
void StartMenuMusic();
// Silences everything until the next scene's music sets the volume from the switch again.
void SilenceForLoading();
// A shot heard at `at` (the player's gun, a squad agent's rifle).
void PlayBulletSound(eng::Vec3 at, float volume = 1.0f);
void PlayExplosionSound(eng::Vec3 at);
// One pass of a clip of content/sounds/ by name ("reload", "hit", "die") heard from a point;
// the holder's source with that clip plays it when there is one.
void PlayEffect(const char* clip, eng::Vec3 at, float volume = 1.0f);
// The engine note of an aircraft coming within earshot of `listener`, once an approach:
// `announced` is the aircraft's own flag, cleared when it turns back for another run.
void AnnounceApproach(bool& announced, eng::Vec3 at, eng::Vec3 listener);
// The press of a menu button.
void PlayButtonSound();
// The player's own holder: the gunfire loop, and the death sound after stopping it.
void StopPlayerBulletSound();
void PlayPlayerDieSound();
// The menu music, without stopping what plays (a page of the menu reopening).
void PlayMenuMusic();
// Sets the master volume to the stored sound switch (1 on, 0 off).
void ApplySoundSwitch();
// Flips the sound switch and applies it (kept for later runs even without the holder).
void ToggleSound();

// Ads
void RunAction(Action a, int level, int coins);
void RunPage(Page p, int level, int coins);
// Answers `cb` once with whether the player earned the reward.
void ShowRewardVideo(std::function<void(bool rewarded)> cb);
void ShowMoreGames();
void OpenPrivacyPolicy();
// The share sheet with the game's store link (on the desktop: the clipboard, and a toast).
void Share();
// A short message over the screen; messages queue and never overlap.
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
