// VT_ASSERT(condition, what): an invariant of the runtime, stated where it must hold. It is checked
// wherever NDEBUG is not defined (the Debug build and the sanitizer build); the normal build
// (RelWithDebInfo, which defines NDEBUG) compiles it to nothing and never evaluates the condition, so a
// condition must have no effect of its own. A broken invariant is a fault of the runtime, never of the
// input: the check writes the file, the line, the condition and `what` to standard error and aborts, so
// that the fault shows where it happens instead of as a wrong cell or a crash later. Conditions a caller
// or the user can break (a row number a script passes) are answered with the script's codes instead.
//
// The macro is an expression, so it sits safely inside an if without braces.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace vt::detail {

[[noreturn]] inline void invariantBroken(const char* file, int line, const char* condition,
                                         const char* what) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, what, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace vt::detail

#ifdef NDEBUG
#define VT_ASSERT(condition, what) static_cast<void>(sizeof(!(condition)))
#else
#define VT_ASSERT(condition, what) \
    ((condition) ? static_cast<void>(0) : ::vt::detail::invariantBroken(__FILE__, __LINE__, #condition, what))
#endif
