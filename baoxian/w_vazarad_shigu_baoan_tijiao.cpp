/*
 * The constructor builds the whole window and hooks up its handlers; the open event then connects
 * dw_1 and reads the list. Ticks and stamps stay in dw_1's rows until submit hands them to
 * accident_stage_submit. The button and the leave question share that one lambda, so both store
 * the ticks the same way.
 */
#include "w_vazarad_shigu_baoan_tijiao.h"

#include "accident_stage_list.h"
#include "accident_stage_row.h"
#include "entry_form.h"

w_vazarad_shigu_baoan_tijiao::w_vazarad_shigu_baoan_tijiao() {
    setClassName("w_vazarad_shigu_baoan_tijiao");
    setWindowType(vt::WindowType::Response);
    setTitle("提交到保险公司");
    resize(4443, 2304);
    setCenter(true);
    setBackColor(134217728 + 11);

    st_7 = place_banner(*this, "st_7", {55, 20, 905, 100}, "提交到保险公司");
    accident_stage_row(*this, AccidentStage::Submission, 910, 164);
    dw_1 = add<vt::DataWindow>("dw_1", {105, 300, 4297, 1644});
    dw_1->setDataObject("d_vazarad_baoan_list");
    dw_1->setScrollBars(true, true);
    dw_1->setTabOrder(30);
    cb_1 = add<vt::CommandButton>("cb_1", {2359, 1996, 480, 100});
    cb_1->setText("提交保险公司");
    cb_1->setFont("宋体", -10);
    cb_1->setTabOrder(20);
    cb_exit = accident_exit_button(*this, {2935, 1996, 471, 100}, 170);

    on("open", [this](vt::Args&) {
        dw_1->setTransObject(vt::sqlca());
        dw_1->retrieve();
    });
    // A tick stamps the workstation's moment; taking it back keeps the stamp.
    dw_1->on("itemchanged", [this](vt::Args& a) -> vt::Value {
        // Argument 0 is the row, 1 the column and 2 the text entered; an edit in another column
        // leaves tijiaoriqi alone.
        const vt::Object* dwo = a.object(1);
        if (dwo && dwo->name() == "bz_tijiao" && a.text(2) == "1")
            dw_1->setItem(a.toLong(0), "tijiaoriqi", vt::Value(vt::Now()));
        return 0;
    });
    // It captures only the window, so the copies held by the handlers still work after the
    // constructor returns.
    const auto submit = [this] {
        return accident_stage_submit(*dw_1, vt::globals().get("gs_tishi").toString(), "数据提交成功！",
                                     "数据提交失败！");
    };
    cb_1->on("clicked", [submit](vt::Args&) { submit(); });
    // The ticks are the submission: every way out asks while one is unsaved, Yes submits.
    cb_exit->cancel = true;
    entry_leave_question(this, dw_1, submit);
}
