// The program's global variables, in one place: the session record str_sys (declared with its type in
// str_system.h), the finders' hand-over record popwindowreturn, and every other global the windows share,
// kept in the runtime's global store under its own name with its own type so that any window reaches it
// as vt::globals().get("ls_czymc") and assigns to it with set().
//
// declareHostGlobals() creates them all with their initial values when the program starts; the log-in
// fills the operator's. A global keeps its value between windows for the whole session.
#pragma once

#include <string>

#include "str_system.h"

// The hand-over record of the finders and picture viewers: the opener and the finder exchange a
// selection through the one global copy popwindowreturn. Written as the type's own name, like the
// session record's type, so scripts read "popwindowreturn.outputvalue".
struct popwindowreturn {
    long id = 0;
    std::string inputvalue;
    std::string outputvalue;
    std::string leixing;
};
// The global of the same name (the type stays reachable as "struct popwindowreturn").
inline struct popwindowreturn popwindowreturn;

// Window variables of the operator-management base window; no script reads a field of it.
struct str_czygl {
    std::string czybm;
    std::string czymc;
};

namespace vt {

// Declares every host global in vt::globals() with its type and initial value, and resets str_sys and
// popwindowreturn to their initial values. Called once at start-up (and by tests for a clean slate).
void declareHostGlobals();

}  // namespace vt
