#pragma once
// Stand-in for a phone's share sheet. On the desktop, sharing puts the text on the system
// clipboard (when a window is open) and keeps it, so the player can paste the link anywhere.
// Every address in the text must be one the program may open (https:// or the store scheme);
// anything else is refused, and nothing is ever handed to a shell.
#include <string>

#include "engine/core/engine.h"

namespace eng::sdk {

class Share : public Subsystem {
public:
    void set_title(std::string t) { title_ = std::move(t); }
    void set_text(std::string t) { text_ = std::move(t); }
    // "" when shared, else why not (nothing set, an address that may not be passed on).
    std::string share();

    const std::string& last_shared() const { return last_; }
    int shared_count() const { return count_; }
    // Whether the last share reached the system clipboard (false without a window).
    bool on_clipboard() const { return on_clipboard_; }
    // Empty when every address in `text` may be passed on, else the reason.
    static std::string check_text(const std::string& text);

private:
    std::string title_, text_, last_;
    int count_ = 0;
    bool on_clipboard_ = false;
};

// The share service of the current engine.
Share& share();

}  // namespace eng::sdk
