// gf_commit_stran: ends a save on sqlca, committing only when the last statement succeeded.
#pragma once

// Commits everything pending on sqlca when its SQLCode is 0, and rolls it back otherwise: on an error,
// on 100 (not found) and when no statement has run yet (SQLCode null). Shows nothing, returns nothing.
void gf_commit_stran();
