// begin_trans: opens the named server transaction "action_begin" on sqlca at the serializable level.
#pragma once

// Sends "begin transaction action_begin" and then "SET TRANSACTION ISOLATION LEVEL SERIALIZABLE" on
// sqlca, with no test in between; sqlca's SQLCode afterwards reports the second statement only.
void begin_trans();
