// f_listdberror: records a database error of a grid. Appends "yyyy/mm/dd hh:mm:ss 错误码: <code> 错误信息:
// <text>" and a line end to error.log in the program data folder (GBK, created on first use) and tells
// the person which row failed and why. A log that cannot be written does not stop the message. Always 1,
// so the grid's dberror suppresses the engine's own message.
#pragma once

#include <string>

int f_listdberror(long al_sqldbcode, const std::string& as_sqlerrtext, long al_errorrow);
