#pragma once
// The optional app services the in-game HUD reports to: sound holders, the ad runner, analytics
// and the page animators. Each call is skipped when its service is absent from the run.
#include <functional>
#include <string>

#include "engine/core/object.h"

namespace game::hud_services {

enum class Sound { LevelComplete, LevelFail };
enum class Action { Lvl_Win, Lvl_Fail };
enum class Page { LCPage, LFPage };

void PlaySoundAfterStopAll(Sound s);
void StopPlayerBulletSound();
void RunAction(Action a, int level, int coins);
void RunPage(Page p, int level, int coins);
void ShowRewardVideo(std::function<void(bool)> cb);
void ShowMoreGames();
void Toast(const std::string& msg);
void LogEvent(const std::string& name);
void SetAnalyticsStartFrom(int v);
void LevelCompleteAnalytics(int level);
void LevelFailAnalytics(int level);
void PageTweenIn(const eng::Ref<eng::GameObject>& page);

}  // namespace game::hud_services
