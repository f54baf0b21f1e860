/*
 * Builds the store link from a configurable host and the program's identifier, then passes it with
 * a fixed text to the share sheet. A refused host or a failing sheet gives the player a general
 * toast and the caller the exact reason.
 */
#include "game/services/NativeShareHandler.h"

#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/sdk/share.h"
#include "game/services/Services.h"
#include "game/state/RunSettings.h"

namespace game {

std::string NativeShareHandler::StorePage(const std::string& host) {
    // 253 characters is the longest host name DNS allows.
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-') return {};
    // Only letters, digits, dots and hyphens pass, so "store.example.com" is taken while a host
    // with a port or path, such as "a.com:80" or "a.com/x", is refused. The unsigned char matters:
    // std::isalnum is undefined for negative values.
    for (unsigned char c : host)
        if (!std::isalnum(c) && c != '.' && c != '-') return {};
    return "https://" + host + "/store/apps/details?id=" + eng::Application::identifier();
}

std::string NativeShareHandler::NativeShareLink() {
    const std::string host =
        eng::Engine::current().config().setting(run_settings::StoreHost, StoreHost);
    appUrl = StorePage(host);
    if (appUrl.empty()) {
        eng::Log::warning("share: '" + host + "' is not a store host");
        services::Toast("The link cannot be shared");
        return "not a store host: " + host;
    }
    auto& sheet = eng::sdk::share();
    sheet.set_title(eng::Application::product_name());
    sheet.set_text(kShareText + "\n" + appUrl);
    if (std::string why = sheet.share(); !why.empty()) {
        services::Toast("The link cannot be shared");
        return why;
    }
    services::Toast(sheet.on_clipboard() ? "Link copied to the clipboard" : "Link ready to share");
    return {};
}

}  // namespace game
