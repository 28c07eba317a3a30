/*
 * Asks for confirmation, runs the restore procedure and then plays a short progress bar. The
 * button and F5 both enter restore(), which leaves the database call to callProcedure and starts
 * the timer when that call brings back no error. The bar therefore runs after the work is done and
 * does not measure it. The timer handler advances ii_pos, the state it shares with restore(), and
 * announces the end.
 */
#include "w_restore.h"

#include <QApplication>

#include "coreframe_pictures.h"
#include "db_maintenance.h"
#include "entry_form.h"
#include "form_banner.h"
#include "platform/platform.h"
#include "sql/transaction.h"
#include "window/registry.h"

namespace {

constexpr long kBand = 12632256;  // RGB(192, 192, 192)
constexpr int kF5 = 116;

// The hourglass pointer while the restore waits for the server; the arrow again when it goes.
struct Hourglass {
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore. Tying the
    // pair to a scope covers every return, and forbidding copies prevents a second restore.
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace

w_restore::w_restore() {
    setClassName("w_restore");
    setWindowType(vt::WindowType::Popup);
    setTitle("数据恢复");
    resize(1851, 848);
    setMaxBox(false);
    setResizable(false);
    setIcon("Information!");
    setBackColor(vt::kButtonFace);
    setCenter(true);

    st_2 = add<uo_progress>("st_2", {119, 400, 1582, 92});
    st_2->setFont("宋体", -12, 700);
    st_1 = add<vt::StaticText>("st_1", {55, 244, 997, 60});
    st_1->setText("注意：数据恢复需要一定时间请耐心等待");
    st_1->setFont("Arial", -9);
    st_1->setTextColor(255);
    st_1->setBackColor(vt::kButtonFace);
    cb_3 = add<vt::CommandButton>("cb_3", {571, 604, 366, 108});
    cb_3->setText("[F5]恢复");
    cb_3->setTabOrder(10);
    cb_2 = add<vt::CommandButton>("cb_2", {955, 604, 366, 108});
    cb_2->setText("[ESC]退出");
    cb_2->setTabOrder(0);
    for (vt::CommandButton* b : {cb_3, cb_2}) b->setFont("Arial", -9);
    st_3 = add<vt::StaticText>("st_3", {123, 52, 503, 96});
    st_3->setText("数据恢复");
    st_3->setFont("楷体_GB2312", -16, 700);
    st_3->setTextColor(vt::kWindowText);
    st_3->setBackColor(kBand);
    p_1 = add<vt::Picture>("p_1", {727, 0, 1371, 200});
    coreframe_show_picture(p_1, "BMP\\BT_1.bmp");
    gb_2 = add<vt::GroupBox>("gb_2", {0, 196, 2501, 12});
    gb_2->setTextColor(vt::kWindowText);
    gb_2->setBackColor(vt::kButtonFace);
    gb_1 = add<vt::GroupBox>("gb_1", {41, 308, 1760, 252});
    gb_1->setTextColor(8388608);
    gb_1->setBackColor(vt::kButtonFace);
    r_1 = add<vt::RectangleControl>("r_1", {0, 0, 1248, 200});
    r_1->setLineColor(kBand);
    r_1->setFillColor(kBand);

    // Comes after p_1, r_1 and gb_2 have been created, because it takes all three.
    banner_resize(this, p_1, r_1, gb_2);
    on("key", [this](vt::Args& a) -> vt::Value {
        const long long key = a.toLong(0);
        if (key == vt::KeyEscape) vt::Close(this);
        if (key == kF5) restore();  // also while the button is disabled
        return vt::Value(0);
    });
    on("timer", [this](vt::Args&) {
        // Each tick adds 5 and passes the bar a fraction: 5 becomes 0.05, and the twentieth tick
        // reaches 100 and 1.
        ii_pos = ii_pos + vt::Decimal(5);
        st_2->of_setpos(ii_pos / vt::Decimal(100));
        if (ii_pos >= vt::Decimal(100)) {
            // The timer stops before the message box opens, so no further tick can announce the
            // end again while the box waits.
            setTimer(0);
            vt::MessageBox("信息提示", "数据恢复完毕!");
        }
    });
    // Closing the window while the bar is running stops the timer, so no tick follows.
    on("close", [this](vt::Args&) { setTimer(0); });
    cb_3->on("clicked", [this](vt::Args&) { restore(); });
    cb_2->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

// The error text is read before the procedure is closed, so closing cannot affect what is shown.
// The commit mode is not touched here; the caller puts it back afterwards.
void w_restore::callFailed(vt::Procedure& proc) {
    vt::Transaction& tx = vt::sqlca();
    vt::MessageBox("提示", "调用存储过程执行失败! 错误信息：\r\n" + tx.SQLErrText);
    proc.close();
    if (vt::Window* m = vt::openInstance("w_message")) vt::Close(m);
}

void w_restore::restore() {
    // The procedure lets the clerk's input through while it restores: the window stays open to tell its
    // end, and F5 meanwhile starts nothing.
    vt::WindowWork running(this);
    if (!running) return;
    // Only answer 1, the Yes button, goes on; any other answer leaves before the database is
    // touched.
    if (vt::MessageBox("提示信息", "数据恢复会覆盖现有数据!\r\n请谨慎处理，确认吗!", vt::MsgIcon::Exclamation,
                       vt::MsgButtons::YesNo, 1) != 1)
        return;
    long ret = 0;
    // Starts as a non-null value, and null is what means success below. So the bar starts only
    // after a fetch that has set it to null; any other value is shown as the error.
    vt::Value error{std::string()};
    if (!callProcedure(ret, error)) return;
    if (!error.isNull()) {
        vt::MessageBox("提示", error.toString());
        return;
    }
    // Set back to 0 so that a second restore in the same window, which F5 still allows, runs the
    // bar from the beginning.
    ii_pos = vt::Decimal(0);
    setTimer(0.05);
    cb_3->setEnabled(false);
}

// A false return means the error has been shown already, so restore() adds no message. A true
// return means just that the call went through; the procedure may still report a failure in
// `error`.
bool w_restore::callProcedure(long& ret, vt::Value& error) {
    Hourglass hourglass;
    const std::string file = vt::setting(coreframe::kRestoreFile);
    // Opened before the call and closed on every way out: by callFailed after a database error,
    // otherwise at the end.
    vt::OpenWithParm("w_message", std::string("正在进行数据库恢复.."));
    vt::Transaction& tx = vt::sqlca();
    // The call runs on its own: the session's commit mode is put back after it.
    const bool autoCommit = tx.AutoCommit;
    tx.AutoCommit = true;
    // The three values stand in the order of :who, :file and :err.
    auto proc =
        tx.declareProcedure("dbo.P_数据库恢复 @恢复者代码 = :who, @文件名 = :file, @错误信息 = :err OUTPUT",
                            {vt::globals().get("gs_操作员姓名"), vt::Value(file), vt::Value(std::string())});
    proc->execute();
    if (tx.SQLCode == -1) {
        callFailed(*proc);
        tx.AutoCommit = autoCommit;
        return false;
    }
    // Results are taken by position: ret is filled first, then error from the OUTPUT argument. The
    // fetch can fail on its own, so SQLCode is tested again after it.
    proc->fetch({&ret, &error});
    if (tx.SQLCode == -1) {
        callFailed(*proc);
        tx.AutoCommit = autoCommit;
        return false;
    }
    proc->close();
    tx.AutoCommit = autoCommit;
    if (vt::Window* m = vt::openInstance("w_message")) vt::Close(m);
    return true;
}
