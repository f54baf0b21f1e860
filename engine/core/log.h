#pragma once
#include <sstream>
#include <string>
#include <vector>

namespace eng {

// Developer: the program's own trace of what it does (which button ran, which wave started),
// for whoever works on it; a player's terminal shows it only with --verbose.
enum class LogLevel { Developer = -1, Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// Engine-wide log. Lines at or above the print level go to stderr; tests can capture them.
class Log {
public:
    static void write(LogLevel level, const std::string& line);
    static void dev(const std::string& s) { write(LogLevel::Developer, s); }
    static void debug(const std::string& s) { write(LogLevel::Debug, s); }
    static void info(const std::string& s) { write(LogLevel::Info, s); }
    static void warning(const std::string& s) { write(LogLevel::Warning, s); }
    static void error(const std::string& s) { write(LogLevel::Error, s); }

    static void set_print_level(LogLevel level);
    static LogLevel print_level();
    // Verbose: every line is printed, whatever the print level is set to later.
    static void set_verbose(bool on);
    static bool verbose();
    static void capture(bool on);                // keeps every line (all levels) in memory
    static std::vector<std::string> captured();  // "LEVEL: text"
    static void clear_captured();
    static bool contains(const std::string& needle);  // any captured line containing needle
};

// Builds a line from pieces: str("health=", h).
template <class... A>
std::string str(const A&... a) {
    std::ostringstream o;
    (o << ... << a);
    return o.str();
}

}  // namespace eng
