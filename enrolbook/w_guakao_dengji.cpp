/*
 * Builds the registration card from a Look and carries a vehicle from the typed row to the
 * register. The open event picks the mode from the number passed in, and the caption it sets is
 * read back later as that mode. A save runs wf_check and then wf_write: the check leaves the
 * register locked in an open transaction when it passes, and the write ends that transaction by
 * commit or rollback. So nothing slow, such as a message box, belongs between the two.
 */
#include "w_guakao_dengji.h"

#include <QDir>
#include <QStandardPaths>

#include "entry_form.h"
#include "f_failure_box.h"
#include "form_banner.h"
#include "frame_colours.h"
#include "gf_dw_printpreview_popup.h"
#include "host_globals.h"
#include "series_names.h"
#include "sql/report_hold.h"
#include "sql/transaction.h"
#include "text/text.h"

namespace {

constexpr long kGrey = 192 + 256 * 192 + 65536 * 192;

// Null and empty text count as blank; a text of spaces does not.
bool blank(const vt::Value& v) {
    return v.isNull() || v.toString().empty();
}

}  // namespace

// The Look is filled by position, so a field added in the middle of the struct shifts what follows
// it. The four flags at the end read: fee required, viewers open, save button stays visible, list
// refreshed on closing.
w_guakao_dengji::w_guakao_dengji()
    : w_guakao_dengji(Look{"w_guakao_dengji",
                           "车辆挂靠登记",
                           kModifyCaption,
                           3762,
                           2640,
                           {23, 316, 3700, 1990},
                           {50, 366, 3650, 1920},
                           2340,
                           true,
                           true,
                           false,
                           true}) {}

w_guakao_dengji::w_guakao_dengji(const Look& look) : look_(look) {
    setClassName(look.className);
    setWindowType(vt::WindowType::Response);
    setTitle(look.title);
    resize(look.width, look.height);
    setMinBox(false);
    setMaxBox(false);
    setResizable(false);
    setBackColor(vt::kButtonFace);
    setCenter(true);

    st_1 = add<vt::StaticText>("st_1", {60, 44, 760, 100});
    st_1->setText("车辆挂靠登记");
    banner_heading(st_1, kGrey);
    st_3 = add<vt::StaticText>("st_3", {60, 220, 1200, 88});
    st_3->setFont("楷体_GB2312", -16, 700);
    st_3->setBackColor(kGrey);
    p_1 = add<vt::Picture>("p_1", {2578, 0, 1184, 200});
    banner_picture(p_1);
    r_1 = add<vt::RectangleControl>("r_1", {0, 0, 2678, 200});
    r_1->setLineThickness(0);
    r_1->setLineColor(kGrey);
    r_1->setFillColor(kGrey);
    gb_2 = add<vt::GroupBox>("gb_2", {0, 196, look.width, 12});
    gb_1 = add<vt::GroupBox>("gb_1", look.frame);
    gb_1->setTextColor(kNavy);
    for (vt::GroupBox* g : {gb_2, gb_1}) g->setBackColor(vt::kButtonFace);

    dw_1 = add<vt::DataWindow>("dw_1", look.card);
    dw_1->setDataObject("dw_guakaodeng_xin_xiu");
    dw_1->setBorder(false);
    dw_1->setTabOrder(10);
    dw_2 = add<vt::DataWindow>("dw_2", {50, 352, 800, 400});
    dw_2->setVisible(false);
    dw_2->setDataObject("dw_guakaodeng_xin_xiu_print");

    // Places count from the right edge so that a narrower window keeps the row together: at width
    // 3762 the buttons start at 2200, 2660 and 3120, each 400 wide with a gap of 60.
    cb_3 = add<vt::CommandButton>("cb_3", {look.width - 1562, look.buttonsY, 400, 112});
    cb_3->setText("[F5]保存");
    cb_1 = add<vt::CommandButton>("cb_1", {look.width - 1102, look.buttonsY, 400, 112});
    cb_1->setText("[F6]打印");
    cb_1->setVisible(false);
    cb_2 = add<vt::CommandButton>("cb_2", {look.width - 642, look.buttonsY, 400, 112});
    cb_2->setText("[ESC]放弃");
    for (vt::Control* c : std::initializer_list<vt::Control*>{cb_3, cb_1, cb_2, gb_1}) c->setFont("宋体", -9);
    // Order matters: r_1 fills the banner area on which st_1 is written, so the heading is raised
    // last or the rectangle would cover it.
    dw_1->bringToTop();
    r_1->bringToTop();
    st_1->bringToTop();

    on("open", [this](vt::Args&) {
        is_登记编号 = openMessage().stringParm;
        if (dw_1->setTransObject(vt::sqlca()) != 1) return;
        if (is_登记编号.empty()) {
            st_3->setText(kAddCaption);
            freshRow();
            return;
        }
        // A negative answer is the failure. A number that finds no vehicle gives 0 rows and goes
        // on, so the form then stands under its opened caption with no row.
        if (dw_1->retrieve({vt::Value(is_登记编号)}) < 0) return;
        st_3->setText(look_.openCaption);
        cb_1->setVisible(true);
        if (look_.saveHidden) cb_3->setVisible(false);
    });
    banner_resize(this, p_1, r_1, gb_2);
    entry_form_keys(this, dw_1, cb_3);
    dw_1->bindEvent("ue_enter", vt::EventId::ProcessEnter);
    dw_1->on("ue_enter", [this](vt::Args&) -> vt::Value {
        dw_1->sendTab();
        return 1;
    });
    entry_itemerror(dw_1);
    dw_1->on("doubleclicked", [this](vt::Args& a) {
        const vt::Object* dwo = a.object(3);
        const std::string object = dwo ? dwo->name() : std::string();
        if (!look_.viewers) {
            if (object == "车辆照片" || object == "驾驶证复印件" || object == "资格证复印件")
                wf_choose_picture(object.c_str());
            return;
        }
        if (object == "车辆照片_t") return wf_choose_picture("车辆照片");
        if (object == "t_7") return wf_choose_picture("驾驶证复印件");
        if (object == "t_8") return wf_choose_picture("资格证复印件");
        if (object == "资格证复印件") return wf_show_picture("w_pic_show_zhigezheng");
        if (object == "驾驶证复印件") return wf_show_picture("w_pic_show_jiashi");
        if (object == "车辆照片") return wf_show_picture("w_pic_show_car");
    });
    cb_3->on("clicked", [this](vt::Args&) { wf_save(); });
    entry_leave_question(this, dw_1, [this] { return wf_leave_save(); });
    cb_2->on("clicked", [this](vt::Args&) { vt::Close(this); });
    // The card shows the stored registration the form was opened with.
    cb_1->on("clicked", [this](vt::Args&) {
        dw_2->setTransObject(vt::sqlca());
        dw_2->retrieve({vt::Value(is_登记编号)});
        gf_dw_printpreview_popup(dw_2);
    });
    // The list is refreshed if the form got as far as its opened caption; a list window that is
    // not open gives null and is passed over.
    on("close", [this](vt::Args&) {
        if (!look_.refreshList || st_3->text() != look_.openCaption) return;
        vt::Window* list = vt::openInstance("w_guakao_dengji_view");
        if (auto* dw = list ? list->control<vt::DataWindow>("dw_1") : nullptr) {
            dw->setTransObject(vt::sqlca());
            dw->retrieve();
        }
    });
}

// The caption is the mode's one store, so giving st_3 another text changes how saving and closing
// behave.
bool w_guakao_dengji::addMode() const {
    return st_3->text() == kAddCaption;
}

void w_guakao_dengji::freshRow() {
    dw_1->reset();
    const long row = dw_1->insertRow(0);
    // A new vehicle starts operating, so the finders that leave out laid-up vehicles list it.
    dw_1->setItem(row, "车辆状态", vt::Value("正常经营"));
    dw_1->setFocus();
    dw_1->setColumn("登记编号");
}

void w_guakao_dengji::refuse(const char* column, const std::string& text) {
    entry_refuse(dw_1, column, "提示", text);
}

// The tests that need no database come first, so a blank field never takes the register's lock. On
// true the lock is still held and wf_write must follow; on false no lock of this check is left.
bool w_guakao_dengji::wf_check() {
    const long row = dw_1->getRow();
    const vt::Value plate = dw_1->getItem(row, "车牌号码");
    if (blank(plate)) {
        refuse("车牌号码", "车牌号码不能为空，请填写<车牌号码>再登记!.....");
        return false;
    }
    if (blank(dw_1->getItem(row, "车主姓名"))) {
        refuse("车主姓名", "车主姓名不能为空，请填写<车主姓名>再登记!.....");
        return false;
    }
    // Null alone is refused, so a fee of 0 passes.
    if (look_.feeRequired && dw_1->getItem(row, "管理费金额").isNull()) {
        refuse("管理费金额", "管理费金额不能为空，以便系统自动生成费用帮您管理!.....");
        return false;
    }
    // Another vehicle's number or plate: the form's own row (the number it was opened with) is left out.
    vt::Transaction& tx = vt::sqlca();
    const std::optional<std::string> clash =
        registration_clash(tx, dw_1->getItem(row, "登记编号"), plate, is_登记编号);
    if (!clash) {
        tx.rollback();
        f_failure_box("数据", "数据保存失败！", tx.SQLErrText);
        return false;
    }
    if (!clash->empty()) {
        // The register's lock goes with the rollback, before the box.
        tx.rollback();
        // The answer is a column name and serves twice: as the field to return to and as the name
        // in the message, for example <车牌号码>.
        refuse(clash->c_str(), "<" + *clash + ">数据重复，请重新输入!.....");
        return false;
    }
    return true;
}

std::optional<std::string> w_guakao_dengji::registration_clash(vt::Transaction& tx, const vt::Value& number,
                                                               const vt::Value& plate,
                                                               const std::string& own) {
    // Counted under the lock every registration takes before it counts, so that a vehicle another desk
    // is registering is found once that desk commits, never only by the register's unique index.
    if (tx.lockSeries(series::kVehicleRegister) != 0) return std::nullopt;
    int32_t count = 0;
    const std::string trimmed = number.isNull() ? std::string() : vt::Trim(number.toString());
    if (!trimmed.empty()) {
        // With own 'A1' and A1 still typed, the form's own row is left out and the count is 0;
        // typing B2 counts the vehicle that has B2. With own empty no row is left out.
        if (tx.selectInto("select count(*) from table_车辆登记表 where 登记编号 = :no and "
                          "(:own = '' or 登记编号 <> :own)",
                          {vt::Value(trimmed), vt::Value(own)}, {&count}) != 0)
            return std::nullopt;
        if (count > 0) return std::string("登记编号");
    }
    // The null test is needed because in SQL a null number compared with <> is neither true nor
    // false: without it a vehicle that has the plate but no number would go uncounted.
    if (tx.selectInto("select count(*) from table_车辆登记表 where 车牌号码 = :plate and "
                      "(:own = '' or 登记编号 is null or 登记编号 <> :own)",
                      {plate, vt::Value(own)}, {&count}) != 0)
        return std::nullopt;
    return std::string(count > 0 ? "车牌号码" : "");
}

// The tests run left to right and stop at the first failure, so commit is reached only after a
// successful update. Either ending also releases the lock wf_check took.
bool w_guakao_dengji::wf_write() {
    vt::Transaction& tx = vt::sqlca();
    // The form tells a failure once, with its own text and the database's reason (left in SQLErrText by
    // the rollback); the engine's report is kept back.
    const vt::ReportHold hold(tx);
    // Opened on a number that no vehicle has: there is no row, and nothing is stored.
    if (dw_1->rowCount() == 0 || dw_1->update() != 1 || tx.commit() != 0) {
        tx.rollback();
        return false;
    }
    return true;
}

// acceptText moves the field still being typed in into the row; the check reads the row and would
// otherwise judge the old value. With no row the check is skipped and wf_write answers false,
// which shows the failure box.
void w_guakao_dengji::wf_save() {
    if (dw_1->acceptText() != 1) return;
    if (dw_1->rowCount() > 0 && !wf_check()) return;
    if (!wf_write()) {
        f_failure_box("数据", "数据保存失败！", vt::sqlca().SQLErrText);
        return;
    }
    vt::MessageBox("数据", "数据保存成功！");
    if (addMode()) freshRow();
}

bool w_guakao_dengji::wf_leave_save() {
    if (!wf_check()) return false;
    if (!wf_write()) {
        f_failure_box("错误！！！", "保存失败", vt::sqlca().SQLErrText);
        return false;
    }
    return true;
}

void w_guakao_dengji::wf_choose_picture(const char* column) {
    const long row = dw_1->getRow();
    if (row < 1) return;
    vt::FileRequest request;
    request.title = "请选择图片路径";
    request.extension = "jpg";
    request.filter = "jpg Files (*.jpg),*.jpg,bmp Files (*.bmp),*.bmp,All Files (*.*), *.*";
    request.directory =
        QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
            .toStdString();
    // Cancelling keeps the path already in the row. A chosen path is put in the row alone and
    // reaches the register with the next save.
    if (vt::GetFileOpenName(request) != 1) return;
    dw_1->setItem(row, column, vt::Value(request.path));
}

// The viewer takes its input from the shared popwindowreturn, so that is filled before the window
// opens. It looks the path up in the register by this number, so a picture chosen but not yet
// saved is not what it shows.
void w_guakao_dengji::wf_show_picture(const char* viewer) {
    const long row = dw_1->getRow();
    popwindowreturn.leixing = "1";
    popwindowreturn.outputvalue = "";
    popwindowreturn.inputvalue = row < 1 ? std::string() : dw_1->getItem(row, "登记编号").toString();
    vt::OpenWithParm(viewer, std::string("图片放大"));
}
