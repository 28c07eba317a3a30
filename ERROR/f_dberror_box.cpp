#include "f_dberror_box.h"

#include "sql/transaction.h"
#include "window/dialogs.h"

void f_dberror_box(const std::string& as_errtext) {
    vt::MessageBox("错误", "数据库错误!\n" + vt::maskPasswords(as_errtext), vt::MsgIcon::StopSign);
}
