#include "game/menus/UpdatePopHandler.h"

#include "engine/app/application.h"

namespace game {

void UpdatePopHandler::awake() {
    Instance = this;
    if (PopUp) PopUp->set_active(false);
}
void UpdatePopHandler::Open() {
    if (PopUp) PopUp->set_active(true);
}
void UpdatePopHandler::Close() {
    if (PopUp) PopUp->set_active(false);
}
void UpdatePopHandler::UpdateClick() {
    eng::Application::open_url(eng::Application::store_url());
}

}  // namespace game
