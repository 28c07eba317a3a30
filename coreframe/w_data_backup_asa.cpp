#include "w_data_backup_asa.h"

#include <QApplication>
#include <QCursor>

#include <filesystem>

#include "db_maintenance.h"
#include "window/dialogs.h"
#include "window/registry.h"

w_data_file_dialog::w_data_file_dialog() {
    gb_1->setVisible(false);
    st_1 = add<vt::StaticText>("st_1", {0, 0, 10, 10});
    st_2 = add<vt::StaticText>("st_2", {0, 0, 10, 10});
    sle_filename = add<vt::SingleLineEdit>("sle_filename", {0, 0, 10, 10});
    sle_filename->setDisplayOnly(true);
    cb_4 = add<vt::CommandButton>("cb_4", {0, 0, 10, 10});
    cb_4->setText("...");
    gb_3 = add<vt::GroupBox>("gb_3", {0, 0, 10, 10});
    gb_3->setBackColor(vt::kButtonFace);
    cb_1 = add<vt::CommandButton>("cb_1", {0, 0, 10, 10});
    cb_1->setText("...");
    for (vt::Control* c : std::initializer_list<vt::Control*>{st_1, st_2, sle_filename, cb_4, cb_1})
        c->setFont("宋体", -9);
    st_2->setBackColor(vt::kButtonFace);
    // Esc closes the dialog wherever the keyboard is: the file field keeps the keys from the window's key
    // event, and "[ESC]放弃" is the button Esc presses.
    cb_2->setCancel(true);
}

template <class F>
auto w_data_file_dialog::busy(F&& work) {
    for (vt::CommandButton* b : {cb_3, cb_2, cb_4}) b->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto result = work();
    QApplication::restoreOverrideCursor();
    for (vt::CommandButton* b : {cb_3, cb_2, cb_4}) b->setEnabled(true);
    return result;
}

w_data_backup_asa::w_data_backup_asa() {
    setClassName("w_data_backup_asa");
    setTitle("数据备份");
    resize(1920, 1188);
    st_3->setText("数据备份");
    st_1->setGeometry({60, 136, 553, 56});
    st_1->setText("备份当前数据库");
    st_1->setBackColor(16777215);
    st_1->bringToTop();
    st_2->setGeometry({151, 336, 366, 72});
    st_2->setText("备份文件名：");
    sle_filename->setGeometry({517, 324, 1003, 92});
    cb_4->setGeometry({1536, 324, 110, 92});
    mle_1 = add<vt::MultiLineEdit>("mle_1", {151, 480, 1500, 300});
    mle_1->setText("        数据备份是把当前帐套的数据备份下来，放在Norvane软件的安装目录backup文件夹下：");
    mle_1->setDisplayOnly(true);
    mle_1->setBackColor(vt::kButtonFace);
    mle_1->setFont("宋体", -9);
    mle_1->bringToTop();
    gb_3->setGeometry({101, 264, 1673, 652});
    cb_1->setGeometry({2100, 324, 110, 92});  // beyond the right edge: never seen

    cb_4->on("clicked", [this](vt::Args&) {
        vt::FileRequest req;
        req.title = "请输入备份文件名";
        req.path = "Vantorel数据库备份" + vt::globals().get("ls_dateymd").toString() + ".bak";
        req.extension = "BAK";
        req.filter = "Backup Files (*.BAK),*.BAK";
        if (vt::GetFileSaveName(req) != 1) return;
        sle_filename->setText(req.path);
        // The file dialog may have moved the current folder: back to the program's.
        const std::string home = vt::globals().get("gs_path").toString();
        std::error_code ec;
        if (!home.empty()) std::filesystem::current_path(home, ec);
    });
    cb_3->on("clicked", [this](vt::Args&) {
        vt::WindowWork running(this);
        if (!running) return;
        const std::string target = sle_filename->text();
        if (target.empty()) {
            vt::MessageBox("提示", "请输入备份数据库名称!");
            return;
        }
        vt::MaintenanceResult r = busy([&] { return coreframe::backupNow(target); });
        vt::MessageBox("提示", r ? "数据库备份成功" : coreframe::backupFailureText(r));
    });
}

w_data_w_restore_asa::w_data_w_restore_asa() {
    setClassName("w_data_w_restore_asa");
    setTitle("恢复数据库");
    resize(2139, 1092);
    st_3->setText("帐套恢复");
    st_1->setGeometry({151, 300, 1800, 72});
    st_1->setText("请选择备份文件进行恢复，恢复后将覆盖原有数据。请确认是否恢复！");
    st_1->setBackColor(vt::kButtonFace);
    st_2->setGeometry({151, 460, 366, 72});
    st_2->setText("选择源文件：");
    sle_filename->setGeometry({517, 448, 1223, 92});
    cb_4->setGeometry({1756, 448, 110, 92});
    gb_3->setGeometry({101, 380, 1900, 240});
    cb_1->setGeometry({2139, 448, 110, 92});  // at the right edge, outside the client area
    cb_3->move(760, 720);
    cb_2->move(1144, 720);

    cb_4->on("clicked", [this](vt::Args&) {
        vt::FileRequest req;
        req.title = "选择要恢复的数据库文件";
        // The files the backup dialog beside it writes, those of 数据库备份, then every file.
        req.filter = coreframe::restoreFilter("Backup Files (*.BAK),*.BAK") + ",All Files (*.*),*.*";
        if (vt::GetFileOpenName(req) == 1) sle_filename->setText(req.path);
    });
    cb_3->on("clicked", [this](vt::Args&) {
        vt::WindowWork running(this);
        if (!running) return;
        const std::string source = sle_filename->text();
        if (source.empty()) {
            vt::MessageBox("提示", "请选择要恢复的数据库文件!");
            return;
        }
        if (vt::MessageBox("提示信息", "数据恢复会覆盖现有数据!\r\n请谨慎处理，确认吗!",
                           vt::MsgIcon::Exclamation, vt::MsgButtons::YesNo, 1) != 1)
            return;
        vt::MaintenanceResult r = busy([&] { return coreframe::restoreNow(source); });
        vt::MessageBox("提示", r ? "数据恢复完毕!" : coreframe::restoreFailureText(r));
    });
}
