// f_dberror_box: the stop box for a failed database statement, titled "错误": "数据库错误!" and, on the next
// line, the database's error text with any password in it masked. The one report of this kind; callers end
// their unit of work themselves, before or after, as their window needs.
#pragma once

#include <string>

void f_dberror_box(const std::string& as_errtext);
