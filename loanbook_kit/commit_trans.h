// commit_trans: ends the transaction opened by begin_trans with a commit.
#pragma once

// Sends "commit transaction" (no transaction name) on sqlca. Tests nothing and reports nothing: the
// outcome is left in sqlca for the caller. Like every commit, it rolls back instead when a statement of
// the unit of work failed.
void commit_trans();
