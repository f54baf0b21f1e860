#pragma once
#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace game {

class PlayerManager;

// Plays the custom level on from its file as it is edited: the file is looked at once a
// second, and a change is read again until two reads a moment apart agree, so a file an editor
// is still writing is never taken half. A sound edit rebuilds the level where the player stands
// and looks; a bad one leaves the last good level running and says what is wrong on screen
// (path and field) until the file is fixed. Call tick() between frames of the running engine,
// whose custom level is set.
class LevelFileWatch {
public:
    struct Timing {
        double poll = 1.0;     // seconds between looks at the file
        double settle = 0.25;  // seconds between two reads that must agree
        double notice = 3.0;   // seconds a "reloaded" line stays up
    };
    explicit LevelFileWatch(std::string path);
    LevelFileWatch(std::string path, Timing timing);

    // `now`: wall seconds from any fixed origin.
    void tick(double now);

    // The bad edit on screen, as "path: field: message"; empty while the file is sound.
    const std::string& error() const { return error_; }
    // Edits taken so far (bad ones included), and the sound ones that rebuilt the level.
    int edits() const { return edits_; }
    int reloads() const { return reloads_; }
    // The overlay line as shown, for tests and screenshots; empty when none is up.
    std::string overlay_text() const;

private:
    struct Stamp {
        bool exists = false;
        int64_t mtime = 0;
        uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp_now() const;
    bool read_now(std::string& text, std::string& why) const;
    void take(const std::string& text, const std::string& why, double now);
    void restore_view();
    void show(const std::string& line, bool bad, double now);

    std::string path_;
    Timing timing_;
    Stamp seen_;
    std::string applied_;  // the text last taken (sound or not)
    double next_poll_ = 0;
    bool settling_ = false;
    double settle_at_ = 0;
    std::string settling_text_, settling_why_;
    std::string error_;
    int edits_ = 0, reloads_ = 0;
    double notice_until_ = -1;

    // Where the player stood and looked when the level was rebuilt, put back once the new level
    // has placed its player.
    bool restoring_ = false;
    eng::Ref<PlayerManager> old_player_;
    eng::Vec3 stand_{0, 0, 0};
    float look_ = 0, tilt_ = 0;

    eng::Ref<eng::GameObject> overlay_;
    eng::Ref<eng::Text> line_;
};

}  // namespace game
