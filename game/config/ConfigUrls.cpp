/*
 * Chooses where the two configuration documents are read from: a non-empty run setting wins,
 * otherwise the document in the content directory is used.
 */
#include "game/config/ConfigUrls.h"

#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "game/state/RunSettings.h"

namespace game {

namespace {
// Without a current engine this gives an empty string, which the callers treat like an unset
// setting, so the addresses can be asked for before the engine exists.
std::string run_setting(const char* name) {
    return eng::Engine::has_current() ? eng::Engine::current().config().setting(name)
                                      : std::string();
}
}  // namespace

std::string ConfigUrls::DefaultCommon() {
    return "file://" + eng::Application::content_dir() + "/config/GameData.xml";
}
std::string ConfigUrls::DefaultPromotion() {
    return "file://" + eng::Application::content_dir() + "/config/PromotionXmls/Action.xml";
}
std::string ConfigUrls::Common() {
    std::string s = run_setting(run_settings::ConfigUrl);
    return s.empty() ? DefaultCommon() : s;
}
std::string ConfigUrls::PromotionSetting() {
    return run_setting(run_settings::PromoUrl);
}
std::string ConfigUrls::Promotion() {
    std::string s = run_setting(run_settings::PromoUrl);
    return s.empty() ? DefaultPromotion() : s;
}

}  // namespace game
