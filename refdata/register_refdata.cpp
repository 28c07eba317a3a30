#include "register_refdata.h"

#include <memory>

#include "code_tables.h"
#include "refdata_dataobjects.h"
#include "window/window.h"

void register_refdata() {
    register_refdata_dataobjects();
    for (const CodeTableSettings& s : code_tables())
        vt::classes().add(s.className, [&s] { return std::make_unique<w_code_table>(s); });
}
