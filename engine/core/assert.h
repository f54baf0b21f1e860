#pragma once
// SP_ASSERT(condition, message): an invariant of the engine or the game. Checked in debug and
// sanitizer builds, where a broken one stops the program with its place and message; compiled
// out of release builds, where the code after it keeps its tolerant path.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define SP_ASSERT_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SP_ASSERT_SANITIZER 1
#endif

#if !defined(NDEBUG) || defined(SP_ASSERT_SANITIZER)
#define SP_ASSERTS_ON 1
#else
#define SP_ASSERTS_ON 0
#endif

namespace eng {
[[noreturn]] void assert_failed(const char* condition, const char* message, const char* file,
                                int line);
}  // namespace eng

#if SP_ASSERTS_ON
#define SP_ASSERT(condition, message)   \
    ((condition) ? static_cast<void>(0) \
                 : ::eng::assert_failed(#condition, message, __FILE__, __LINE__))
#else
#define SP_ASSERT(condition, message) static_cast<void>(0)
#endif
