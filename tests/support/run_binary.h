#pragma once
// Running the strikepoint binary of this build from a whole-game test.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace eng::test {

struct BinaryRun {
    int exit_code = -1;
    std::string out;  // what it wrote to the stream asked for
};

// Runs `<build>/strikepoint ARGS` (`args` is shell text; tests pass no outside words in it) and
// reads its standard output, or with `errors` its standard error.
inline BinaryRun run_binary(const std::string& args, bool errors = false) {
    BinaryRun r;
    std::string cmd = std::string(SP_BINARY_DIR) + "/strikepoint " + args +
                      (errors ? " 2>&1 >/dev/null" : " 2>/dev/null");
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace eng::test
