/*
 * Replaces the scheduled reminders in one go while the component wakes. awake() walks the text and
 * delay tables from the stored index, copies each entry into the member fields, and
 * SendNotification() builds a notification from those fields. A reminder that cannot be sent is
 * logged and the loop goes on.
 */
#include "game/services/NotificationHandler.h"

#include <climits>
#include <random>

#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/sdk/notifications.h"

namespace game {

namespace notification_handler_detail {
// Identifiers come from a generator of their own, so scheduling never moves the game's
// seeded random sequence.
int NextNotificationId() {
    // Seeded once per thread on first use; the identifiers run from 0 to INT_MAX - 1.
    static thread_local std::mt19937 gen(std::random_device{}());
    return std::uniform_int_distribution<int>(0, INT_MAX - 1)(gen);
}
}  // namespace notification_handler_detail

void NotificationHandler::awake() {
    Instance = this;
    // The index is put back before it is read below, so with "Stopnotification" at 1 this launch
    // already starts from the first entry.
    if (eng::Prefs::get_int("Stopnotification", 0) == 1)
        eng::Prefs::set_int("Notificationtimerindex", 0);
    // Must come before the loop, or it would cancel the reminders just scheduled.
    eng::sdk::notifications().cancel_all();
    const int first = eng::Prefs::get_int("Notificationtimerindex", 0);
    const int passes = int(Allnotificaiontexts.size());
    for (int pass = 0; pass < passes; ++pass) {
        Notificationindexvalue = first + pass;
        // With 14 entries and a stored index of 12, passes 0 and 1 send entries 12 and 13 (312 and
        // 336 hours) and the other twelve passes are skipped. A negative index skips passes until
        // it reaches 0.
        if (Notificationindexvalue < 0 ||
            Notificationindexvalue >= int(Allnotificaiontexts.size()) ||
            Notificationindexvalue >= int(AllTimervalueinhrs.size()))
            continue;
        Timervalueinhrs = AllTimervalueinhrs[size_t(Notificationindexvalue)];
        content = Allnotificaiontexts[size_t(Notificationindexvalue)];
        SendNotification();
    }
}

// Takes its delay and text from Timervalueinhrs and content, so both must be set before each call.
void NotificationHandler::SendNotification() {
    eng::sdk::LocalNotification n;
    n.id = notification_handler_detail::NextNotificationId();
    n.delay_hours = Timervalueinhrs;
    n.title = eng::Application::product_name();
    n.message = " " + content;
    n.sound = n.vibrate = n.lights = true;
    n.small_icon = "icon_bell";
    n.ticker = "Ticker";
    n.small_icon_color[0] = 0;
    n.small_icon_color[1] = 0.5f;
    n.small_icon_color[2] = 0;
    n.small_icon_color[3] = 1;
    n.large_icon = "app_icon";
    if (std::string why = eng::sdk::notifications().send(std::move(n)); !why.empty())
        eng::Log::warning("reminder not scheduled: " + why);
}

}  // namespace game
