// w_xs_ajgl: the contract window's controls, the loading of a sale's contract, the contract form's rules and
// the save, delete, modify and schedule buttons.
#include "w_xs_ajgl.h"

#include "row_guard.h"

#include <algorithm>

#include "begin_trans.h"
#include "commit_trans.h"
#include "entry_form.h"
#include "f_failure_box.h"
#include "f_setwhere.h"
#include "gf_setwhere.h"
#include "loan_calculation.h"
#include "series_names.h"
#include "sql/transaction.h"
#include "str_system.h"
#include "text/text.h"
#include "window/center.h"

namespace {

void tip(const std::string& text) {
    vt::MessageBox("提示", text);
}

// Null and the empty string count alike here; the 按揭办理 button uses this to treat a contract
// without a code as not stored.
bool blank(const vt::Value& v) {
    return v.isNull() || v.toString().empty();
}

// A typed number as the form takes it: digit grouping of the edit masks dropped; null when it is none.
vt::Value typedNumber(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    const auto d = vt::Decimal::parse(text);
    return d ? vt::Value(*d) : vt::Value();
}

// Null stays null, so a field nobody filled is not turned into the number 0.
vt::Value wholePart(const vt::Value& v) {
    return v.isNull() ? vt::Value() : vt::Value(static_cast<long long>(v.toInt64()));
}

uo_cmd_pic* button(vt::Window* w, const char* name, vt::Rect r, int tab, const char* text,
                   const char* picture, const char* tag) {
    auto* b = w->add<uo_cmd_pic>(name, r);
    b->setTabOrder(tab);
    b->setText(text);
    b->setPictureName(picture);
    // An empty tag leaves the control's own tag untouched; 保存 is created that way, the other
    // buttons with a code.
    if (*tag) b->setTag(tag);
    return b;
}

}  // namespace

w_xs_ajgl::w_xs_ajgl() {
    setClassName("w_xs_ajgl");
    build();
}

// The flag is set in the initializer list because build() reads it at once to choose size, layout
// and form.
w_xs_ajgl::w_xs_ajgl(Numbered) : numbered_(true) {
    setClassName("w_xs_ajgl");
    build();
}

// Builds both windows from one set of controls. The buttons start at 0,0 and get their places in
// the branch for the window at hand, so a new control needs a place, or hiding, in both branches.
void w_xs_ajgl::build() {
    setTitle("按揭管理");
    if (numbered_) {
        resize(3540, 1800);
    } else {
        resize(3720, 2640);
    }

    st_1 = add<vt::StaticText>("st_1", {30, 46, 300, 64});
    st_1->setText("客户名称：");
    sle_1 = add<vt::SingleLineEdit>("sle_1", {330, 34, 500, 88});
    pb_9 = button(this, "pb_9", {0, 0, 329, 112}, 20, "按揭办理", ".\\bmp\\cmd\\bdjl.gif", "15_06_03");
    pb_11 = button(this, "pb_11", {0, 0, 329, 112}, 30, numbered_ ? "打印(&E)" : "修改(&E)",
                   ".\\bmp\\cmd\\check.gif", "15_06_01");
    pb_10 = button(this, "pb_10", {0, 0, 329, 112}, 30, "删除(&D)", ".\\bmp\\cmd\\delete.gif", "15_06_05");
    pb_12 = button(this, "pb_12", {0, 0, 329, 112}, 40, "保存(&S)", ".\\bmp\\cmd\\save.gif", "");
    pb_7 = button(this, "pb_7", {0, 0, 329, 112}, 50, "还款管理", ".\\bmp\\cmd\\export.gif", "15_06_02");
    gb_1 = add<vt::GroupBox>("gb_1", {0, 0, 10, 10});
    gb_1->setText("按揭情况");
    dw_2 = add<vt::DataWindow>("dw_2", {0, 0, 10, 10});
    dw_2->setTabOrder(30);
    dw_2->setBorder(false);
    // The group box and the form were added after these buttons, so the buttons are raised above
    // them.
    for (vt::Control* c : std::initializer_list<vt::Control*>{pb_9, pb_11, pb_10, pb_12, pb_7})
        c->bringToTop();

    if (numbered_) {
        // The form over the whole window and one row of buttons under it: 打印, 保存, 还款管理, 退出.
        gb_1->move(20, 10);
        gb_1->resize(3480, 1500);
        dw_2->move(40, 70);
        dw_2->resize(3440, 1430);
        int x = 2040;
        // A step of 360 leaves a gap of 31 between buttons 329 wide: 2040, 2400, 2760 and 3120.
        for (vt::Control* b : std::initializer_list<vt::Control*>{pb_11, pb_12, pb_7, pb_5}) {
            b->move(x, 1550);
            x += 360;
        }
        // The controls are hidden, not left out, so the handlers attached to them below find valid
        // pointers in both windows.
        for (vt::Control* c : std::initializer_list<vt::Control*>{dw_1, st_1, sle_1, pb_9, pb_10, pb_2, pb_1,
                                                                  pb_6, pb_3, pb_4})
            c->setVisible(false);
    } else {
        // The search row and the list above, the contract's buttons in one row, the form below.
        int x = 900;
        for (vt::Control* b : std::initializer_list<vt::Control*>{pb_1, pb_2, pb_3, pb_6}) {
            b->move(x, 20);
            x += 360;
        }
        pb_5->move(3340, 20);
        dw_1->move(30, 150);
        dw_1->resize(3640, 620);
        dw_1->setDataObject("dw_car_xsgl_customer_list");
        x = 30;
        for (vt::Control* b : std::initializer_list<vt::Control*>{pb_9, pb_11, pb_10, pb_12, pb_7}) {
            b->move(x, 790);
            x += 360;
        }
        gb_1->move(30, 920);
        gb_1->resize(3640, 1560);
        dw_2->move(50, 980);
        dw_2->resize(3600, 1480);
    }
    dw_2->setDataObject(numbered_ ? "d_xs_ajbl_detail_new" : "d_xs_ajbl_detail");

    // Registers the method under its name for callers that pass generic arguments; their order is
    // instalments, monthly rate, amount.
    defineFunction("wf_ajjs", [this](vt::Args& a) -> vt::Value {
        wf_ajjs(a[0], a[1], a[2]);
        return {};
    });
    // Called by name, the question comes without Cancel, because `leaving` keeps its default of
    // false.
    defineFunction("wf_need_save", [this](vt::Args&) -> vt::Value { return wf_need_save(); });
    defineFunction("wf_save_check", [this](vt::Args&) -> vt::Value { return wf_save_check(); });

    on("open", [this](vt::Args&) {
        vt::window_center(this);
        if (numbered_) {
            // The contract is all there is to do here: the keyboard waits in its first field, not on 退出,
            // which shares the form's place in the Tab chain and comes first.
            dw_2->setFocus();
            return;
        }
        // The transaction has to be set before the retrieve, whose end then loads the first sale's
        // contract through the retrieveend handler.
        dw_1->setTransObject(vt::sqlca());
        dw_1->retrieve();
    });
    on(
        "ue_postopen",
        [this](vt::Args&) {
            if (!numbered_) setUpCodeLists();
        },
        vt::ScriptMode::Override);
    dw_1->on("retrieveend", [this](vt::Args&) {
        if (!numbered_) loadSaleContract();
    });

    dw_2->on("constructor", [this](vt::Args&) {
        dw_2->setTransObject(vt::sqlca());
        // The list window's form stays locked until 按揭办理 or 修改 lifts this, so a stored contract is
        // not changed by stray typing.
        if (!numbered_) dw_2->modify("DataWindow.ReadOnly=Yes");
        // The rest of the class reads and writes row 1 directly. The form must therefore hold a
        // row at all times, and each place that empties it puts a blank one back.
        dw_2->insertRow(1);
    });
    // Enter moves to the next field like Tab; the handler's 1 stops the grid's own handling of the
    // key.
    dw_2->bindEvent("ue_enter", vt::EventId::ProcessEnter);
    dw_2->on("ue_enter", [this](vt::Args&) -> vt::Value {
        dw_2->sendTab();
        return 1;
    });
    dw_2->on("ue_setitem", [this](vt::Args& a) { fillFromSale(a.text(0), a.text(1), a.text(2)); });
    dw_2->on("itemchanged", [this](vt::Args& a) -> vt::Value {
        // Without a column object the name is empty: no rule below matches, but the form still
        // counts as changed.
        auto* dwo = dynamic_cast<vt::DataWindowObject*>(a.object(1));
        return itemChanged(a.toLong(0), dwo ? dwo->name() : std::string(), a.text(2));
    });
    // A refused value has already been explained by itemChanged; the 1 rejects it without a
    // second, built-in message.
    dw_2->on("itemerror", [](vt::Args&) -> vt::Value { return 1; });

    // Starts a contract for the sale chosen in the list: checks the right and the row, unlocks the
    // form, then has ue_setitem fill it from customer, vehicle and sale.
    pb_9->on("clicked", [this](vt::Args&) {
        if (!pb_9->ib_czyqx) return;
        const long row = dw_1->getRow();
        if (row < 1) return;
        const vt::Value code = dw_2->getItem(1, "fds_ajbm");
        int32_t stored = 0;
        vt::sqlca().selectInto("select count(*) from tb_xs_ajblb where fds_ajbm = :code", {code}, {&stored});
        // The form already shows a stored contract, and filling it again from the sale would
        // overwrite its terms.
        if (!blank(code) && stored > 0) return;
        const std::string xsdjh = dw_1->getItem(row, "fds_xsdjh").toString();
        // A vehicle that left the stock without a sales record has no sale to take a loan on.
        if (vt::Trim(xsdjh).empty()) {
            vt::MessageBox("提示", "该车没有销售记录，不能办理按揭!");
            return;
        }
        const std::string clbm = dw_1->getItem(row, "fds_clbm").toString();
        const std::string khbm = dw_1->getItem(row, "fds_khbm").toString();
        dw_2->modify("DataWindow.ReadOnly=No");
        // The order customer, vehicle, sale must match the three arguments that the ue_setitem
        // handler hands to fillFromSale.
        dw_2->triggerEvent("ue_setitem", {khbm, clbm, xsdjh});
        dw_2->setFocus();
        dw_2->setColumn("fds_jzdz");
        // The fields were filled by code rather than typed, so the flag is set by hand; without it
        // wf_save would return at once and store nothing.
        ib_need_save = true;
    });
    pb_12->on("clicked", [this](vt::Args&) { wf_save(); });
    pb_10->on("clicked", [this](vt::Args&) { wf_delete(); });
    pb_11->on("clicked", [this](vt::Args&) { wf_modify(); });
    pb_7->on("clicked", [this](vt::Args&) { wf_schedule(); });
    // Every way out asks about an unsaved contract, the exit button as the close box and the frame's exit.
    on("closequery", [this](vt::Args&) -> vt::Value { return wf_need_save(true) ? 0 : 1; });
    pb_5->on(
        "clicked", [this](vt::Args&) { vt::Close(this); }, vt::ScriptMode::Override);
}

std::string w_xs_ajgl::wf_getbz() {
    const std::string from, to;
    return "合同日期：" + from + "至" + to;
}

// Gives an empty string when the form has no current row; the buttons' methods take that as
// nothing to act on.
std::string w_xs_ajgl::loanCode() const {
    const long row = dw_2->getRow();
    return row < 1 ? std::string() : dw_2->getItem(row, "fds_ajbm").toString();
}

void w_xs_ajgl::loadSaleContract() {
    // The list's first row becomes current as its rows come in.
    long row = dw_1->getRow();
    if (row < 1 && dw_1->rowCount() > 0) row = 1;
    if (row < 1) return;
    wf_need_save();
    const vt::Value xsdjh = dw_1->getItem(row, "fds_xsdjh");
    dw_2->setRedraw(false);
    // The sale number becomes part of the condition's text, so it goes through setwhere_literal
    // first.
    f_setwhere(&dw_2->model(), "fds_xsdjh = " + setwhere_literal(xsdjh.toString()));
    // A sale without a contract leaves the form empty; the blank row keeps row 1 there for the
    // code that addresses it.
    if (dw_2->rowCount() == 0) dw_2->insertRow(1);
    dw_2->setRedraw(true);
}

// The code lists of the form: every caption whose tag names a code category fills its column's drop-down
// with the codes of that category that are not deleted and the code the contract holds, then "新增" with
// the caption and "取消选择".
void w_xs_ajgl::setUpCodeLists() {
    // Describe gives the object names as one tab-separated string, which the loop cuts up. The
    // last name has no tab after it, so the end of the string serves as its end, and start then
    // passes the size and ends the loop.
    std::string objects = dw_2->describe("DataWindow.Objects");
    const long row = dw_2->getRow();
    size_t start = 0;
    while (start <= objects.size()) {
        size_t tab = objects.find('\t', start);
        if (tab == std::string::npos) tab = objects.size();
        const std::string name = objects.substr(start, tab - start);
        start = tab + 1;
        // Captions are named after their column plus "_t": fds_clyt_t belongs to fds_clyt, while
        // fds_clyt itself ends in "yt" and is skipped. The length test keeps the compare in range
        // and the column name non-empty.
        if (name.size() < 3 || name.compare(name.size() - 2, 2, "_t") != 0) continue;
        const std::string category = dw_2->describe(name + ".Tag");
        // Describe answers "?" for a property without a value and "!" for a request it can't
        // resolve; neither is a category.
        if (category.empty() || category == "?" || category == "!") continue;
        const std::string column = name.substr(0, name.size() - 2);
        vt::dw::DataStore* child = dw_2->model().getChild(column);
        if (!child) continue;
        child->setTransObject(vt::sqlca());
        const std::string value = row < 1 ? std::string() : dw_2->getItem(row, column).toString();
        // The parentheses matter: AND binds tighter than OR, so without them the undeleted codes
        // of all categories would enter each list.
        gf_setwhere(child,
                    "(fdb_scbs = 0 or fds_zdbm = " + setwhere_literal(value) +
                        ") and fds_bm = " + setwhere_literal(category) + " ",
                    "datawindowchild");
        const std::string caption = dw_2->describe(name + ".Text");
        // Row 0 means append. The two extra entries come after the codes are loaded, so that they
        // stand at the end of the list.
        long added = child->insertRow(0);
        child->setItem(added, "fds_zdbm", vt::Value("000000"));
        child->setItem(added, "fds_sjmc", vt::Value("新增" + caption));
        added = child->insertRow(0);
        child->setItem(added, "fds_zdbm", vt::Value(""));
        child->setItem(added, "fds_sjmc", vt::Value("取消选择"));
    }
}

// Copies three look-ups into row 1 and derives the loan amount and the loan code from them.
// Nothing is stored here; the row waits for wf_save.
void w_xs_ajgl::fillFromSale(const std::string& khbm, const std::string& clbm, const std::string& xsdjh) {
    vt::Transaction& t = vt::sqlca();
    // What a look-up does not find stays empty: "" for texts, 0 for the amounts, no date.
    vt::Value khmc(""), zjh(""), khxb(""), xlbm(""), hf(""), lxdh(""), sjhm(""), csrq;
    t.selectInto(
        "select fds_khmc, fds_zjh, fds_khxb, fds_xlbm, fds_hf, fds_lxdh, fds_sjhm, fdd_csrq "
        "from tb_kh_khzlb where fds_khbm = :khbm",
        {vt::Value(khbm)}, {&khmc, &zjh, &khxb, &xlbm, &hf, &lxdh, &sjhm, &csrq});
    dw_2->setItem(1, "fds_khbm", vt::Value(khbm));
    const std::pair<const char*, vt::Value*> customer[] = {
        {"fds_khmc", &khmc}, {"fds_zjh", &zjh},   {"fds_khxb", &khxb}, {"fds_xlbm", &xlbm},
        {"fds_hf", &hf},     {"fds_lxdh", &lxdh}, {"fds_sjhm", &sjhm}, {"fdd_csrq", &csrq}};
    for (const auto& [column, value] : customer) dw_2->setItem(1, column, *value);

    vt::Value cxbm(""), clys(""), dph(""), fdjh("");
    t.selectInto("select fds_cxbm, fds_clys, fds_dph, fds_fdjh from tb_cl_clkcb where fds_clbm = :clbm",
                 {vt::Value(clbm)}, {&cxbm, &clys, &dph, &fdjh});
    dw_2->setItem(1, "fds_clbm", vt::Value(clbm));
    const std::pair<const char*, vt::Value*> vehicle[] = {
        {"fds_cxbm", &cxbm}, {"fds_clys", &clys}, {"fds_dph", &dph}, {"fds_fdjh", &fdjh}};
    for (const auto& [column, value] : vehicle) dw_2->setItem(1, column, *value);

    vt::Value ywy(""), clyt(""), fph(""), djbh(""), xsrq, fprq, clsj(vt::Decimal(0)), yfje(vt::Decimal(0));
    t.selectInto(
        "select fds_ywy, fds_clyt, fds_fph, fds_djbh, fdd_xsrq, fdd_fprq, fdn_clsj, fdn_yfje "
        "from tb_xs_xsjlb where fds_xsdjh = :xsdjh",
        {vt::Value(xsdjh)}, {&ywy, &clyt, &fph, &djbh, &xsrq, &fprq, &clsj, &yfje});
    const std::pair<const char*, vt::Value*> sale[] = {
        {"fds_ywy", &ywy},   {"fds_clyt", &clyt}, {"fds_fph", &fph},   {"fds_djbh", &djbh},
        {"fdd_xsrq", &xsrq}, {"fdd_fprq", &fprq}, {"fdn_clsj", &clsj}, {"fdn_yfje", &yfje}};
    for (const auto& [column, value] : sale) dw_2->setItem(1, column, *value);
    t.rollback();  // the look-ups hold nothing open

    // The loan proposed is the price less what was paid: 200000 and 60000 give 140000. If either
    // is null in the sale the amount stays null, and wf_save_check then asks for it.
    dw_2->setItem(
        1, "fdn_dkje",
        clsj.isNull() || yfje.isNull() ? vt::Value() : vt::Value(clsj.toDecimal() - yfje.toDecimal()));
    // The loan code is the sale number with "1" appended, so sale X25 gets X251. One sale thus
    // leads to one code, which 按揭办理 looks up before it fills the form.
    dw_2->setItem(1, "fds_ajbm", vt::Value(xsdjh + "1"));
    dw_2->setItem(1, "fds_xsdjh", vt::Value(xsdjh));
    dw_2->setItem(1, "fds_czybm", vt::Value(str_sys.userid));
    dw_2->setItem(1, "fds_ywdbm", vt::Value(""));
}

// Runs before the new value reaches the row: getItem still gives the old one, so each branch
// passes the typed value in place of its own field. Returns 0 to accept and 1 to refuse.
long w_xs_ajgl::itemChanged(long row, const std::string& column, const std::string& data) {
    ib_need_save = true;
    // The stored rate is per mille a month in both contract windows.
    const vt::Value rate = loan_monthly_rate(dw_2->getItem(1, "fdn_ajll"));
    const vt::Value instalments = wholePart(dw_2->getItem(1, "fdn_dkqs"));
    const vt::Value amount = dw_2->getItem(1, "fdn_dkje");
    if (column == "fdn_dkje") {
        const vt::Value typed = typedNumber(data);
        if (typed.isNull() || typed.toDecimal().sign() <= 0) {
            tip("贷款金额必须大于零！");
            return 1;
        }
        wf_ajjs(instalments, rate, typed);
    } else if (column == "fdn_dknx") {
        const vt::Value typed = wholePart(typedNumber(data));
        if (typed.isNull() || typed.toInt64() <= 0) {
            tip("贷款年限必须大于零！");
            return 1;
        }
        // Years turn into monthly instalments, 3 becoming 36. The count read at the top is the old
        // one by now, so n is passed to the calculation instead.
        const vt::Value n(static_cast<long long>(typed.toInt64() * 12));
        dw_2->setItem(row, "fdn_dkqs", n);
        wf_ajjs(n, rate, amount);
    } else if (column == "fdn_dkqs") {
        const vt::Value typed = wholePart(typedNumber(data));
        if (typed.isNull() || typed.toInt64() <= 0) {
            tip("贷款期数必须大于零！");
            return 1;
        }
        // The years are left as they are, so 30 instalments may stand beside 2 years. The schedule
        // window goes by the instalments and falls back on the years when the count is missing or
        // not positive.
        wf_ajjs(typed, rate, amount);
    } else if (column == "fdn_ajll") {
        const vt::Value typed = typedNumber(data);
        if (typed.isNull() || typed.toDecimal().sign() <= 0) {
            tip("按揭利率必须大于零！");
            return 1;
        }
        // The typed rate needs the same conversion as the stored one above, since wf_ajjs expects
        // a monthly fraction.
        wf_ajjs(instalments, loan_monthly_rate(typed), amount);
    } else if (column == "fds_hkfs") {
        // the calculation reads the method from the row: the new one goes there first
        dw_2->writeChangingItem();
        wf_ajjs(instalments, rate, amount);
    }
    // Columns without a rule are accepted as typed and merely mark the form as changed.
    return 0;
}

void w_xs_ajgl::wf_ajjs(const vt::Value& n, const vt::Value& r, const vt::Value& p) {
    const auto figures = loan_figures(n, r, p, dw_2->getItem(1, "fds_hkfs"));
    // Without a result the three fields keep what they showed before.
    if (!figures) return;
    // Rounds to two places only when writing to the form; a null figure passes through as null.
    auto cents = [](const vt::Value& v) { return v.isNull() ? v : vt::Value(v.toDecimal().round(2)); };
    dw_2->setItem(1, "fdn_ygk", cents(figures->ygk));
    dw_2->setItem(1, "fdn_hklx", cents(figures->hklx));
    dw_2->setItem(1, "fdn_hkze", cents(figures->hkze));
}

bool w_xs_ajgl::wf_need_save(bool leaving) {
    // This has to come before the flag is tested: accepting the pending edit can raise
    // itemchanged, which sets ib_need_save or refuses the value.
    if (dw_2->acceptText() != 1) return false;
    if (!ib_need_save) return true;
    const int answer = vt::MessageBox("提示", "需要保存当前数据吗？", vt::MsgIcon::Exclamation,
                                      leaving ? vt::MsgButtons::YesNoCancel : vt::MsgButtons::YesNo, 1);
    if (answer == 1) {
        // a save that is refused or fails keeps the window and the contract
        return wf_save();
    }
    if (answer == 3) return false;  // the clerk goes back to the contract
    // The answer No gives up the changes: with the flag cleared, the same edits are not asked
    // about again.
    ib_need_save = false;
    return true;
}

bool w_xs_ajgl::wf_save_check() {
    // Null and zero both count as not entered. The checks run in turn and stop at the first gap,
    // so the clerk sees one message at a time.
    auto missing = [this](const char* column) {
        const vt::Value v = dw_2->getItem(1, column);
        return v.isNull() || v.toDecimal().isZero();
    };
    if (missing("fdn_dkje")) {
        entry_refuse(dw_2, "fdn_dkje", "提示", "请输入贷款金额！");
        return false;
    }
    if (missing("fdn_dknx")) {
        entry_refuse(dw_2, "fdn_dknx", "提示", "请输入贷款年限！");
        return false;
    }
    if (missing("fdn_dkqs")) {
        entry_refuse(dw_2, "fdn_dkqs", "提示", "请输入贷款期数！");
        return false;
    }
    return true;
}

bool w_xs_ajgl::wf_save() {
    // Nothing to save counts as success, because wf_need_save passes this result on as leave to
    // continue.
    if (!ib_need_save) return true;
    if (!wf_save_check()) return false;
    vt::Transaction& t = vt::sqlca();
    // The commit is tried only after a successful update, and the flag falls only after the
    // commit. A failure of either reaches the rollback with the form still marked unsaved.
    if (dw_2->update() == 1 && t.commit() == 0) {
        ib_need_save = false;
        return true;
    }
    t.rollback();
    tip("保存失败！");
    return false;
}

// Checks for a schedule twice: first without a lock, to spare the clerk a pointless question, then
// under the lock, where the answer decides.
void w_xs_ajgl::wf_delete() {
    if (!pb_10->ib_czyqx || dw_2->getRow() < 1) return;
    const std::string code = loanCode();
    if (code.empty()) return;
    vt::Transaction& t = vt::sqlca();
    auto scheduled = [&t, &code] {
        int32_t n = 0;
        t.selectInto("select count(fds_hkbm) from tb_xs_ajhkb where fds_ajbm = :code", {vt::Value(code)},
                     {&n});
        return n;
    };
    if (scheduled() >= 1) {
        t.rollback();
        tip("已经生成还款记录不能删除按揭记录！");
        return;
    }
    // Ends the read's transaction before the question, so nothing stays open while the clerk
    // thinks. The message boxes further down follow their rollback for the same reason.
    t.rollback();
    // The default is the second button, No, so a hasty Enter deletes nothing.
    if (vt::MessageBox("提示", "你确认要删除该按揭记录吗", vt::MsgIcon::Exclamation, vt::MsgButtons::YesNo,
                       2) != 1)
        return;
    // A schedule generated since the question keeps its contract: read under the schedules' lock, which
    // a schedule's save takes too. The lock opens the unit of work, so the read that follows sees what
    // that save committed while this desk waited.
    if (t.lockSeries(series::kCarLoanSchedules) != 0) {
        const std::string reason = t.SQLErrText;
        t.rollback();
        f_failure_box("提示", "删除失败！", reason);
        return;
    }
    // Lock first, then begin_trans: saveInstalments in the schedule window keeps the same order,
    // and the two must stay alike.
    begin_trans();
    if (scheduled() >= 1) {
        t.rollback();
        tip("已经生成还款记录不能删除按揭记录！");
        return;
    }
    // A contract another desk removed meanwhile is told as changed meanwhile.
    const money_result removed =
        row_act(t, "delete from tb_xs_ajblb where fds_ajbm = :code", {vt::Value(code)});
    if (!removed.ok()) {
        t.rollback();
        if (removed.state == money_result::status::changed)
            row_changed_message();
        else
            f_failure_box("提示", "删除失败！", t.SQLErrText);  // the failure, which the ROLLBACK keeps
        return;
    }
    commit_trans();
    if (t.SQLCode != 0) {
        f_failure_box("提示", "删除失败！", t.SQLErrText);
        return;
    }
    // The changes belonged to a contract that is gone; with the flag still set, closing the window
    // would offer to save them.
    ib_need_save = false;
    // Back to the state the form has at opening: locked, with one blank row.
    dw_2->modify("DataWindow.ReadOnly=Yes");
    dw_2->setRedraw(false);
    setRedraw(false);
    dw_2->reset();
    dw_2->insertRow(1);
    dw_2->setRedraw(true);
    setRedraw(true);
}

// Only unlocks the form. The unsaved flag is left to the first real edit, so pressing 修改 and
// leaving raises no question. The numbered window replaces this button's action with its print
// preview.
void w_xs_ajgl::wf_modify() {
    if (!pb_11->ib_czyqx || dw_2->getRow() < 1 || loanCode().empty()) return;
    dw_2->modify("DataWindow.ReadOnly=No");
}

void w_xs_ajgl::wf_schedule() {
    if (!pb_7->ib_czyqx || dw_2->getRow() < 1) return;
    const std::string code = loanCode();
    if (code.empty()) return;
    // The code travels as the string parameter, which the schedule window reads when it opens and
    // uses to choose its instalments.
    vt::OpenWithParm("w_xs_ajhkgl", code);
}
