// rollback_trans: ends the transaction opened by begin_trans with a rollback.
#pragma once

// Sends "rollback transaction action_begin" on sqlca and leaves the outcome there for the caller.
void rollback_trans();
