/*
 * Prints a broken invariant with its place to stderr, then aborts, so control never returns to the
 * caller.
 */
#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace eng {

void assert_failed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace eng
