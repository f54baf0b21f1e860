/*
 * Prints each file's problems to stdout as soon as that file is checked, and keeps one running
 * total across the files that decides both the closing line and the exit code, so problems in one
 * file do not stop the next.
 */
#include "app/level_check.h"

#include <cstdio>

#include "game/content/LevelCheck.h"

int run_level_check(const Options& opt) {
    const std::vector<std::string> files =
        opt.level_files.empty() ? game::shipped_level_files() : opt.level_files;
    int problems = 0;
    for (const std::string& path : files) {
        auto found = game::check_level_file(path);
        for (const auto& p : found) std::fprintf(stdout, "%s\n", p.text().c_str());
        problems += int(found.size());
    }
    if (problems == 0)
        std::fprintf(stdout, "%zu level file%s checked: no problems\n", files.size(),
                     files.size() == 1 ? "" : "s");
    else
        std::fprintf(stdout, "%d problem%s\n", problems, problems == 1 ? "" : "s");
    return problems == 0 ? 0 : 1;
}
