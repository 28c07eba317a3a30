// uf_get_qx: whether an operator holds one of the four function rights ("保存", "审核", "打印", "导出").
#pragma once

#include <string_view>

// 1 when granted, 0 otherwise. While "admin" is the logged-in operator (gs_userid) every right is granted;
// otherwise the operator's tsqx row for the function decides: only a stored "1" grants. A missing row, a
// failed read or any other stored value gives 0. Writes and commits nothing.
int uf_get_qx(std::string_view as_uid, std::string_view as_xm);
