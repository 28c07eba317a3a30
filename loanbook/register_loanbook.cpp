#include "register_loanbook.h"

void register_loanbook() {
    // The deliverable's classes and data objects register here by name as they come; the transaction
    // helpers are plain functions that callers link against and need no entry.
}
