#include "game/config/ConfigUrls.h"

#include "engine/app/application.h"
#include "engine/app/engine.h"

namespace game {

namespace {
std::string setting(const std::string& name) {
    if (!eng::Engine::has_current()) return {};
    const auto& args = eng::Engine::current().config().args;
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name) return args[i + 1];
    return {};
}
}  // namespace

std::string ConfigUrls::DefaultCommon() {
    return "file://" + eng::Application::content_dir() + "/config/GameData.xml";
}
std::string ConfigUrls::DefaultPromotion() {
    return "file://" + eng::Application::content_dir() + "/config/PromotionXmls/Action.xml";
}
std::string ConfigUrls::Common() {
    std::string s = setting("--config-url");
    return s.empty() ? DefaultCommon() : s;
}
std::string ConfigUrls::PromotionSetting() {
    return setting("--promo-url");
}
std::string ConfigUrls::Promotion() {
    std::string s = setting("--promo-url");
    return s.empty() ? DefaultPromotion() : s;
}

}  // namespace game
