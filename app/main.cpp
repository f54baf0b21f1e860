#include <cstdio>
#include <cstdlib>

#include "app/headless.h"
#include "app/options.h"
#include "app/window.h"

int main(int argc, char** argv) {
    Options opt;
    std::string err = parse_options(argc, argv, opt);
    if (!err.empty()) {
        std::fprintf(stderr, "strikepoint: %s\n", err.c_str());
        return 2;
    }
    if (opt.help) {
        std::fputs(options_help(), stdout);
        return 0;
    }
    if (!opt.headless && opt.screenshot.empty()) {
        int rc = run_windowed(opt);
        if (rc >= 0) return rc;
        std::fputs("strikepoint: running headless instead\n", stderr);
    }
    return run_headless(opt);
}
