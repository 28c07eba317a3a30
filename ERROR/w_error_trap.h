// w_error_trap: the system error window. Shows one runtime or database error (the runtime's error record
// and the transaction handed over by f_error_trap), appends it to the log "err_info.txt" in the current
// directory (GBK, CR LF, one 17-line block per error) and waits for the operator; it never ends the
// program. A double-click on its background appends the connection fields of sqlca to "app_ini.txt",
// with every password left out.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "sql/transaction.h"
#include "window/window.h"

class w_error_trap : public vt::Window {
  public:
    // The object parameter f_error_trap opens the window with.
    struct Parm {
        vt::Transaction* sqlca = nullptr;
    };

    // Translations appended to the error text (runtime error numbers) and to the database error text.
    static std::string translateErrorNumber(int number);
    static std::string translateDbCode(long code);
    // The connection fields as they may be written down: the password of a "scheme://user:pass@" address
    // and the value of every pwd= or password= item become "***".
    static std::string maskSecrets(std::string text);
    // Date and time as the window shows and logs them: "YYYY年M月D日     h:mm:ss am/pm".
    static std::string formatNow();

    vt::CommandButton* cb_1;
    vt::CommandButton* cb_print;
    vt::CommandButton* cb_continue;
    vt::CommandButton* cb_exit;
    vt::DataWindow* dw_error;
    vt::GroupBox* gb_1;

    w_error_trap();

    bool getusernamea(std::string& name, unsigned long& len);
    int fw_write2file(vt::Transaction& as_sqlca, const std::string& as_sqltext_error,
                      const std::string& as_userid, const std::string& as_appname);
    std::string fw_geterrortext(vt::Transaction& as_sqlca, const std::string& as_sqltext_error,
                                const std::string& as_userid, const std::string& as_appname);
    int c();
    // Appends the dump of sqlca to "app_ini.txt" (the background double-click).
    void writeConnectionDump();

    const std::string& errorText() const { return is_errortext; }

  private:
    std::string is_errortext;
    double idc_time = 0.5;
    double idc_timetemp = 0;
    long il_dwhorizontalpost = 0;
};
