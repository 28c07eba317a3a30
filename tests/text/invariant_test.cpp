// The runtime's invariant check: where it is checked (no NDEBUG) a broken invariant aborts naming its file,
// condition and meaning; where it is not (the normal build) the condition is never evaluated.
#include <gtest/gtest.h>

#include "text/invariant.h"

namespace {

TEST(Invariant, ABrokenInvariantStopsTheProgramWhereInvariantsAreChecked) {
    int evaluated = 0;
    VT_ASSERT(++evaluated == 1, "counted once");
#ifdef NDEBUG
    EXPECT_EQ(evaluated, 0);
#else
    EXPECT_EQ(evaluated, 1);
    EXPECT_DEATH(VT_ASSERT(evaluated == 2, "the count"),
                 "invariant_test.cpp:[0-9]+: invariant broken: the count \\(evaluated == 2\\)");
#endif
}

}  // namespace
