#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

// Short bracketed lines for the sounds that tell a player something, shown in the kill feed:
// "[Gunfire, left]", "[Explosion nearby, behind]", "[Low health]". Each line comes from a voice
// the mixer started (its clip and where it sounded), so what is captioned is what was heard.
// A line already up is never shown twice (sustained fire keeps one line, brought back to the
// top every `RepeatTime`), and at most `Lines` show, so a long fight does not flood the feed.
// Off unless the player turns captions on.
class Captions : public eng::Component {
public:
    static inline eng::Registered<Captions> myScript;

    float ShowTime = 3.0f;    // seconds a line stays
    float RepeatTime = 1.0f;  // the same line again sooner changes nothing
    float OwnGunRadius = 6;   // gunfire this close to the player is the player's own
    float NearRadius = 20;    // an explosion this close is "nearby"
    int Lines = 3;

    struct Line {
        float time;
        std::string text;
    };
    // Newest last.
    const std::deque<Line>& lines() const { return lines_; }
    // How opaque a line shows at `now`: it fades out over its last half second.
    float Opacity(const Line& l, float now) const;

    // What a started voice of `clip` heard at `at` is captioned as, from a listener at `eye`
    // facing `forward` (flat), with the player at `player`; empty when it tells nothing.
    std::string CaptionFor(const std::string& clip, const eng::Vec3& at, const eng::Vec3& eye,
                           const eng::Vec3& forward, const eng::Vec3* player) const;
    static const char* DirectionOf(const eng::Vec3& at, const eng::Vec3& eye,
                                   const eng::Vec3& forward);

    void awake() override;
    void late_update() override;

private:
    void Add(const std::string& text, float now);
    std::deque<Line> lines_;
    uint32_t last_voice_ = 0;
    bool primed_ = false;
};

}  // namespace game
