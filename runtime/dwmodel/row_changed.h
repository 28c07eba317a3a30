// The data window's report of an update that found its row changed: another workstation changed or
// removed the row between its retrieve and this update. The update fails with it as SQLErrText and marks
// the event by the transaction's code (Transaction::rowChanged), which is what callers test; the text is
// for the report alone.
#pragma once

namespace vt::dw {

inline constexpr const char* kRowChangedReport = "数据在读取之后已被其他用户修改或删除，请重新读取后再保存。";

}  // namespace vt::dw
