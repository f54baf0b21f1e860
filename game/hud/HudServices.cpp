#include "game/hud/HudServices.h"

namespace game::hud_services {

void PlaySoundAfterStopAll(Sound) {}
void StopPlayerBulletSound() {}
void RunAction(Action, int, int) {}
void RunPage(Page, int, int) {}
void ShowRewardVideo(std::function<void(bool)>) {}
void ShowMoreGames() {}
void Toast(const std::string&) {}
void LogEvent(const std::string&) {}
void SetAnalyticsStartFrom(int) {}
void LevelCompleteAnalytics(int) {}
void LevelFailAnalytics(int) {}
void PageTweenIn(const eng::Ref<eng::GameObject>&) {}

}  // namespace game::hud_services
