/*
 * Sends a log line two independent ways under one mutex: into memory while capture is on, and to
 * stderr when its level reaches the print level or verbose is on. The captured lines can then be
 * copied out, searched or cleared under the same mutex.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

namespace {
std::mutex g_log_mutex;
LogLevel g_print_level = LogLevel::Warning;
bool g_capture = false;
bool g_verbose = false;
std::vector<std::string> g_captured;
const char* level_name(LogLevel l) {
    switch (l) {
        case LogLevel::Developer:
            return "DEV";
        case LogLevel::Debug:
            return "DEBUG";
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Warning:
            return "WARNING";
        case LogLevel::Error:
            return "ERROR";
        default:
            return "";
    }
}
}  // namespace

void Log::write(LogLevel level, const std::string& line) {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    // The print level plays no part here, so a Debug line is kept even while only warnings are
    // printed. It is stored as "DEBUG: text", so contains() can match the level as well.
    if (g_capture) g_captured.push_back(std::string(level_name(level)) + ": " + line);
    if (level >= g_print_level || g_verbose)
        std::fprintf(stderr, "[%s] %s\n", level_name(level), line.c_str());
}
void Log::set_print_level(LogLevel level) {
    g_print_level = level;
}
LogLevel Log::print_level() {
    return g_print_level;
}
void Log::set_verbose(bool on) {
    g_verbose = on;
}
bool Log::verbose() {
    return g_verbose;
}
void Log::capture(bool on) {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    // Switching capture off keeps the lines gathered so far; only clear_captured() empties them.
    g_capture = on;
}
std::vector<std::string> Log::captured() {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    return g_captured;
}
void Log::clear_captured() {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    g_captured.clear();
}
bool Log::contains(const std::string& needle) {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    for (auto& l : g_captured)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace eng
