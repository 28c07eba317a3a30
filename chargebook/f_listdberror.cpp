/*
 * Writes one error to the log and then to the person, whether or not the log took it.
 */
#include "f_listdberror.h"

#include <fstream>

#include "platform/platform.h"
#include "platform/private_file.h"
#include "text/text.h"
#include "value/value.h"
#include "window/window.h"

int f_listdberror(long al_sqldbcode, const std::string& as_sqlerrtext, long al_errorrow) {
    // One reading of the clock serves both date and time, so they cannot fall on either side of
    // midnight.
    const vt::DateTime now = vt::Now();
    const std::string ls_errtext = vt::String(vt::Value(now.date()), "yyyy/mm/dd") + " " +
                                   vt::String(vt::Value(now.time()), "hh:mm:ss") +
                                   " 错误码: " + std::to_string(al_sqldbcode) +
                                   " 错误信息: " + as_sqlerrtext + "\r\n";
    // The log keeps the data of the failed statements: its user's alone.
    const std::string logFile = vt::resolvePath("error.log");
    std::ofstream log;
    // When preparePrivateFile fails, the stream stays unopened and the test below skips the
    // writing. Binary mode keeps the "\r\n" as written, where text mode on Windows would give
    // "\r\r\n".
    if (vt::preparePrivateFile(logFile)) log.open(logFile, std::ios::binary | std::ios::app);
    if (log) log << vt::toGbk(ls_errtext);
    log.close();

    const std::string ls_errmess = "第 " + std::to_string(al_errorrow) +
                                   " 行错误 !\r\n错误码: " + std::to_string(al_sqldbcode) + " " +
                                   as_sqlerrtext;
    vt::MessageBox("数据储存错误", ls_errmess, vt::MsgIcon::StopSign, vt::MsgButtons::OK);
    return 1;
}
