/*
 * Offers an update when the configured live version is newer than the local one, and opens the
 * store page on request.
 */
#include "game/menus/UpdatePopHandler.h"

#include "engine/app/application.h"
#include "game/ads/AdManager.h"
#include "game/ads/PublisherLinks.h"
#include "game/config/XMLReader.h"

namespace game {

void UpdatePopHandler::awake() {
    Instance = this;
    // Only the PopUp object is hidden; this component's own object is left as it is, so start can
    // still run the version check.
    if (PopUp) PopUp->set_active(false);
}
void UpdatePopHandler::start() {
    auto* ad = AdManager::instance.get();
    if (ad &&
        XMLReader::IsNewerVersion(ad->M_Ad_Configs->LocalVersion, ad->M_Ad_Configs->LiveVersion))
        Open();
}

void UpdatePopHandler::Open() {
    if (PopUp) PopUp->set_active(true);
}
void UpdatePopHandler::Close() {
    if (PopUp) PopUp->set_active(false);
}
void UpdatePopHandler::UpdateClick() {
    // Through the allowlist of pages the game opens; the page stays up.
    PublisherLinks::Open(eng::Application::store_url());
}

}  // namespace game
