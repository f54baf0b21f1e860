#pragma once
#include <string>
#include <vector>

#include "engine/core/camera.h"  // eng::Screen: the screen facts

namespace eng {

enum class PlatformKind { Desktop, Headless };

// Facts about the running program and the switches it may flip. State is per engine.
class Application {
public:
    static PlatformKind platform();
    static bool is_mobile_platform();
    // The windowed game's --touch: run with the phone's on-screen controls.
    static void set_mobile_platform(bool on);
    static std::string identifier();    // "com.strikepoint.game"
    static std::string version();       // "1.0.0"
    static std::string product_name();  // "Strikepoint"
    static std::string store_url();     // the store page of this program ("market://...")

    // Folder of the shipped data (levels, sounds, configuration). $SP_CONTENT_DIR overrides.
    static std::string content_dir();

    // Opens an address in the system's browser or store. Only https://, http:// (with a host)
    // and market:// are accepted; anything else is refused with an error line and false. The
    // opener gets the address as one argument (no shell). Headless engines record it only.
    static bool open_url(const std::string& url);
    static const std::string& last_opened_url();  // "" until one was accepted
    static const std::vector<std::string>& opened_urls();
    // Empty when `url` may be opened, else the reason.
    static std::string check_open_url(const std::string& url);

    // Ends the run at the end of the frame.
    static void quit();

    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleep = -2;
    static int sleep_timeout();
    static void set_sleep_timeout(int t);
    static bool full_screen();
    static void set_full_screen(bool on);
};

// Graphics quality presets.
class Quality {
public:
    static const std::vector<std::string>& names();  // "Very Low" … "Ultra"
    static int level();
    static void set_level(int index);  // clamped to the known presets
    static std::string level_name();
};

class SystemInfo {
public:
    static int graphics_memory_size();             // MB
    static void set_graphics_memory_size(int mb);  // what the render backend found, or a test
};

}  // namespace eng
