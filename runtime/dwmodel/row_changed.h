// The report of an update that found its row changed: another workstation changed or removed the row
// between its retrieve and this update.
#pragma once

namespace vt::dw {

inline constexpr const char* kRowChangedText = "数据在读取之后已被其他用户修改或删除，请重新读取后再保存。";

}  // namespace vt::dw
