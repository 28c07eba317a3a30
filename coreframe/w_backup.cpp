#include "w_backup.h"

#include <QDateTime>

#include "coreframe_pictures.h"
#include "db_maintenance.h"
#include "login.h"
#include "n_fileprop.h"
#include "platform/platform.h"
#include "sql/transaction.h"
#include "text/text.h"
#include "window/dialogs.h"

namespace {

constexpr long kPurple = 8388736;

// Writes the window's own row on sqlca without touching another window's unit of work: committed at once
// when sqlca held nothing uncommitted (so it is committed alone), else left to commit or roll back with the
// work it joined. A second connection would wait for that work on a database file.
long recordOnSqlca(const std::string& sql, const vt::Params& params = {}) {
    vt::Transaction& tx = vt::sqlca();
    const bool alone = !tx.holdsUncommittedWork();
    long rc = tx.execute(sql, params);
    if (rc == 0 && alone) rc = tx.commit();
    if (rc != 0 && alone) tx.rollback();
    return rc;
}

std::string trimmed(const std::string& s) {
    return vt::Trim(s);
}

}  // namespace

w_backup::w_backup() {
    setClassName("w_backup");
    setTitle("数据库备份");
    resize(2368, 1468);

    sle_1 = add<vt::SingleLineEdit>("sle_1", {718, 420, 1211, 84});
    // The base folder proposed: "backup" in the program data folder.
    sle_1->setText(vt::resolvePath("backup"));
    st_3 = add<vt::StaticText>("st_3", {718, 352, 500, 64});
    st_3->setText("本次备份路径：");
    cb_1 = add<vt::CommandButton>("cb_1", {1947, 416, 238, 92});
    cb_1->setText("选择");
    cb_2 = add<vt::CommandButton>("cb_2", {1947, 1300, 343, 100});
    cb_2->setText("取消(Esc)");
    cb_2->setCancel(true);
    cb_3 = add<vt::CommandButton>("cb_3", {1568, 1300, 343, 100});
    cb_3->setText("备份(&B)");
    st_1 = add<vt::StaticText>("st_1", {718, 1000, 1500, 64});
    cb_4 = add<vt::CommandButton>("cb_4", {1947, 1636, 343, 100});
    cb_4->setText("开始恢复");
    cb_5 = add<vt::CommandButton>("cb_5", {1568, 1636, 343, 100});
    cb_5->setText("选择文件");
    sle_2 = add<vt::SingleLineEdit>("sle_2", {718, 1740, 1500, 84});
    st_4 = add<vt::StaticText>("st_4", {718, 536, 500, 64});
    st_4->setText("上次备份时间：");
    sle_3 = add<vt::SingleLineEdit>("sle_3", {718, 604, 600, 84});
    sle_3->setDisplayOnly(true);
    st_5 = add<vt::StaticText>("st_5", {718, 720, 500, 64});
    st_5->setText("上次备份路径：");
    sle_4 = add<vt::SingleLineEdit>("sle_4", {718, 788, 1467, 84});
    sle_4->setDisplayOnly(true);
    st_6 = add<vt::StaticText>("st_6", {718, 176, 600, 64});
    st_6->setText("当前数据库路径：");
    sle_5 = add<vt::SingleLineEdit>("sle_5", {718, 244, 1467, 84});
    sle_5->setDisplayOnly(true);
    st_7 = add<vt::StaticText>("st_7", {718, 1680, 600, 64});
    st_7->setText("要恢复的数据库：");
    p_1 = add<vt::Picture>("p_1", {0, 0, 640, 1468});
    coreframe_show_picture(p_1, "nvpic\\about.BMP");
    st_2 = add<vt::StaticText>("st_2", {718, 40, 900, 110});
    st_2->setText("数据库备份");
    st_2->setFont("宋体", -18, 700);
    st_2->setTextColor(16711680);
    st_9 = add<vt::StaticText>("st_9", {718, 1096, 1600, 64});
    st_9->setText("注意：如果备份操作不是在数据服务器上，那么备份路径");
    st_8 = add<vt::StaticText>("st_8", {718, 1164, 1600, 64});
    st_8->setText("只能是网络路径，如：\\\\另一台电脑\\共享文件夹\\备份");
    for (vt::StaticText* t : {st_8, st_9}) t->setTextColor(kPurple);
    gb_1 = add<vt::GroupBox>("gb_1", {677, 140, 1646, 1120});
    ln_1 = add<vt::Line>("ln_1", {677, 1280, 1646, 8});
    for (vt::Control* c :
         std::initializer_list<vt::Control*>{sle_1, st_3, cb_1, cb_2, cb_3, st_1, cb_4, cb_5, sle_2, st_4,
                                             sle_3, st_5, sle_4, st_6, sle_5, st_7, st_8, st_9})
        c->setFont("宋体", -9);

    on("open", [this](vt::Args&) {
        invo_process = std::make_unique<nvo_process>();
        invo_process->il_maxtime = 30;
        invo_process->ib_destroy_after_wait = true;
        // The last backup, from the row "bauck"; a first opening records today as its date.
        vt::Transaction& tx = vt::sqlca();
        vt::Value memo, used;
        tx.selectInto("select memo, usedate from sys_item where item_id = 'bauck'", {}, {&memo, &used});
        vt::endReading(tx);
        if (used.isNull()) {
            const long rc =
                recordOnSqlca("insert into sys_item (item_id, usedate) values ('bauck', getdate())");
            if (rc != 0) vt::MessageBox("", "您好，未找到系统相关数据库，您可能已丢失或者删除，请联系厂家。");
        } else {
            sle_3->setText(vt::String(vt::Value(used.toDate()), "yyyy-mm-dd"));
            sle_4->setText(memo.isNull() ? std::string() : memo.toString());
            sle_2->setText(sle_4->text() + "/" + coreframe::backupFileName());
        }
        // The database of this session, its password masked.
        sle_5->setText(vt::maskPasswords(tx.Database));
    });
    on("close", [this](vt::Args&) { invo_process.reset(); });
    cb_1->on("clicked", [this](vt::Args&) {
        n_fileprop fileprop;
        const std::string folder = fileprop.of_browseforfolder(this, "选择文件夹");
        if (folder.size() >= 2) sle_1->setText(folder);
    });
    cb_5->on("clicked", [this](vt::Args&) {
        vt::FileRequest req;
        req.title = "选择要恢复的数据库文件";
        req.extension = "DB";
        req.filter = coreframe::restoreFilter("AnyWhere DB Files (*.DB),*.DB");
        vt::GetFileOpenName(req);
        sle_2->setText(req.path);
    });
    cb_2->on("clicked", [this](vt::Args&) { vt::Close(this); });
    cb_3->on("clicked", [this](vt::Args&) { backup(); });
    cb_4->on("clicked", [this](vt::Args&) { restore(); });
}

std::string w_backup::datedFolder(std::string base, const std::string& stamp) {
    if (!base.empty() && (base.back() == '\\' || base.back() == '/')) base.pop_back();
    return base + "/" + stamp;
}

void w_backup::backup() {
    vt::WindowWork running(this);
    if (!running) return;
    const std::string stamp = QDateTime::currentDateTime().toString("yyyyMMddhhmm").toStdString();
    const std::string base = sle_1->text();
    if (!invo_public_function.uf_directory_isavailable(base)) {
        if (vt::MessageBox("提示...", "目录" + base + "不存,是否要创建?", vt::MsgIcon::Question,
                           vt::MsgButtons::YesNo) != 1)
            return;
        if (!invo_public_function.uf_directory_create(base)) {
            vt::MessageBox("提示...", "创建目录失败,请稍候再试!");
            return;
        }
    }
    const std::string dated = datedFolder(vt::resolvePath(base), stamp);
    invo_public_function.uf_directory_create(dated);  // it may be there already
    for (vt::CommandButton* b : {cb_3, cb_2, cb_4}) b->setEnabled(false);
    st_1->setText("数据库正在备份,请稍候...");
    vt::MaintenanceResult r = coreframe::backupNow(dated + "/" + coreframe::backupFileName());
    if (!r) {
        st_1->setText("");
        for (vt::CommandButton* b : {cb_3, cb_2, cb_4}) b->setEnabled(true);
        vt::MessageBox("", coreframe::backupFailureText(r));
        return;
    }
    st_1->setText("备份成功");
    recordOnSqlca("update sys_item set memo = :memo, usedate = getdate() where item_id = 'bauck'",
                  {vt::Value(dated)});
    sle_1->setText(dated);
    vt::MessageBox("提示", "数据库备份成功");
    st_1->setText("备份完成...");
    for (vt::CommandButton* b : {cb_3, cb_2, cb_4}) b->setEnabled(true);
}

void w_backup::restore() {
    vt::WindowWork running(this);
    if (!running) return;
    if (vt::MessageBox("", "恢复操作是不可逆的过程，请在恢复之前做好备份。准备好了吗？",
                       vt::MsgIcon::Question, vt::MsgButtons::YesNo, 2) != 1)
        return;
    if (vt::MessageBox("", "在恢复之前请通知所有用户退出Morvask,否则将不能恢复数据库。准备好了吗？",
                       vt::MsgIcon::Question, vt::MsgButtons::YesNo, 2) != 1)
        return;
    if (sle_1->text().empty()) return;
    const std::string chosen = trimmed(sle_2->text());
    if (chosen == trimmed(sle_5->text())) {
        vt::MessageBox("", "要恢复的数据库文件与原文件相同，不需要恢复。");
        return;
    }
    for (vt::CommandButton* b : {cb_4, cb_2, cb_3}) b->setEnabled(false);
    vt::MaintenanceResult r = coreframe::restoreNow(chosen);
    for (vt::CommandButton* b : {cb_4, cb_2, cb_3}) b->setEnabled(true);
    vt::MessageBox("提示", r ? "数据恢复完毕!" : coreframe::restoreFailureText(r));
}
