// What the engine log prints: the program's developer lines stay off a player's terminal unless
// the run is verbose; warnings and errors always show.
#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/temp_path.h"

namespace {

// Everything `fn` prints on stderr.
template <class F>
std::string printed(F fn) {
    const std::string path = eng::test::unique_temp_dir() + "/stderr.txt";
    std::fflush(stderr);
    const int saved = ::dup(2);
    FILE* f = std::fopen(path.c_str(), "w");
    ::dup2(::fileno(f), 2);
    fn();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(f);
    std::stringstream ss;
    ss << std::ifstream(path).rdbuf();
    return ss.str();
}

}  // namespace

TEST(Log, DeveloperLinesPrintOnlyWhenVerbose) {
    const eng::LogLevel before = eng::Log::print_level();
    for (eng::LogLevel level :
         {eng::LogLevel::Warning, eng::LogLevel::Info, eng::LogLevel::Debug}) {
        eng::Log::set_print_level(level);
        std::string out = printed([] {
            eng::Log::dev("---- VULCAN Here");
            eng::Log::error("a real fault");
        });
        EXPECT_EQ(out.find("VULCAN"), std::string::npos) << out;
        EXPECT_NE(out.find("[ERROR] a real fault"), std::string::npos) << out;
    }
    eng::Log::set_print_level(eng::LogLevel::Warning);
    eng::Log::set_verbose(true);
    // Verbose outlasts a later change of the print level (the configuration sets one).
    eng::Log::set_print_level(eng::LogLevel::Error);
    std::string out = printed([] {
        eng::Log::dev("---- Sens Val :::: 1");
        eng::Log::info("toast: hello");
    });
    eng::Log::set_verbose(false);
    eng::Log::set_print_level(before);
    EXPECT_NE(out.find("[DEV] ---- Sens Val :::: 1"), std::string::npos) << out;
    EXPECT_NE(out.find("[INFO] toast: hello"), std::string::npos) << out;
}
