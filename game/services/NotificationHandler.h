#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace game {

// Rebuilds the local reminder notifications at every launch: cancels what an earlier launch
// scheduled, then schedules the reminders from the stored entry on. Pass k of a launch takes
// entry "Notificationtimerindex" + k, so one launch schedules the coming reminders in order
// (day 1, day 2, ...) rather than one entry many times; entries past either table are skipped.
class NotificationHandler : public eng::Component {
public:
    static inline eng::Registered<NotificationHandler> Instance;

    std::vector<std::string> Allnotificaiontexts = {
        "Your squad is waiting for orders. Jump back in!",
        "New targets spotted. Gear up, soldier!",
        "The enemy is regrouping. Strike first!",
        "Your guns miss you. Time for a mission.",
        "Coins are waiting to be earned on the battlefield.",
        "A week of missions ahead. Are you ready?",
        "Tanks and drones are on the move. Stop them!",
        "Upgrade your rifle and take the next level.",
        "Sharpen your aim: the sniper missions are calling.",
        "Ten days away. The front line needs you back!",
        "Helicopters over the city. Take them down!",
        "Your medals are gathering dust. Earn new ones.",
        "One more mission? The enemy will not wait.",
        "Two weeks! Come back for a bonus fight.",
    };
    std::vector<int> AllTimervalueinhrs = {24,  48,  72,  96,  120, 144, 168,
                                           192, 216, 240, 264, 288, 312, 336};
    int Timervalueinhrs = 10;
    std::string content;
    std::string title;  // not used for sending: the title is the product name
    int Notificationindexvalue = 0;

    void awake() override;

private:
    void SendNotification();
};

}  // namespace game
