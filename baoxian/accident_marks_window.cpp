/*
 * Builds a complete marking window from one AccidentMarks description. Opening it sets both
 * pickers to the current moment and reads the list; a matching change in the mark column then
 * writes the pickers' moment into the stamp column of that row. The save button and the leave
 * question share one submit function, so both ways of saving behave alike.
 */
#include "accident_marks_window.h"

#include <string>

#include "accident_case.h"
#include "accident_stage_list.h"
#include "entry_form.h"

accident_marks_window::accident_marks_window(const AccidentMarks& m) {
    setClassName(m.className);
    setWindowType(vt::WindowType::Response);
    setTitle(m.title);
    resize(m.width, m.height);
    setCenter(true);
    setBackColor(134217728 + 10);

    st_7 = place_banner(*this, "st_7", {0, 12, 914, 100}, m.title);
    st_status = add<vt::StaticText>(m.statusName, {2002, 36, 453, 76});
    st_status->setText("当前状态：");
    st_status->setFont("宋体", -11);
    st_status->setBorder(vt::StaticText::Border::Box);
    st_status->setBackColor(67108864);
    accident_stage_row(*this, m.stage, 722, 164);
    if (m.note) {
        st_note = add<vt::StaticText>("st_2", {5, 276, 1499, 52});
        st_note->setText(m.note);
        st_note->setFont("宋体", -10);
    }
    dw_1 = add<vt::DataWindow>("dw_1", {41, 332, m.width - 137, m.height - 752});
    dw_1->setDataObject(m.dataObject);
    dw_1->setScrollBars(true, true);
    dw_1->setTabOrder(150);
    // The list ends at height - 420 (332 + height - 752), so this row starts 92 units beneath it
    // at any height. At a height of 2400 the list ends at 1980 and the row starts at 2072.
    // Changing one of these offsets means adjusting the others.
    const int y = m.height - 328;
    st_1 = add<vt::StaticText>("st_1", {933, y + 24, 457, 76});
    st_1->setText(m.pickerLabel);
    st_1->setFont("宋体", -12);
    uo_1 = add<uo_comctl_datetime>("uo_1", {1413, y, 654, 92});
    uo_1->setTabOrder(130);
    uo_2 = add<uo_comctl_datetime>("uo_2", {2089, y + 4, 654, 92});
    uo_2->style = 0x46000009;
    uo_2->setTabOrder(140);
    cb_1 = add<vt::CommandButton>("cb_1", {2921, y + 4, 517, 112});
    cb_1->setText("保存");
    cb_1->setFont("宋体", -10);
    cb_1->setTabOrder(20);
    cb_exit = accident_exit_button(*this, {3506, y, 517, 116}, 170);

    on("open", [this](vt::Args&) {
        uo_1->of_setdate(vt::Value(vt::Now()));
        uo_2->of_setdate(vt::Value(vt::Now()));
        dw_1->setTransObject(vt::sqlca());
        dw_1->retrieve();
    });
    // The handler outlives this constructor and cannot rely on the reference m, so the column
    // names are copied. markValue stays a pointer because null has a meaning of its own; the text
    // it points to must therefore live as long as the window, as a string literal does.
    const std::string markColumn = m.markColumn, stampColumn = m.stampColumn;
    const char* markValue = m.markValue;
    dw_1->on("itemchanged", [this, markColumn, stampColumn, markValue](vt::Args& a) -> vt::Value {
        const vt::Object* dwo = a.object(1);
        // With a null markValue every change of the mark column stamps the row. With "1", only a
        // change to "1" does, and a change to another value leaves the stamp column as it was.
        if (dwo && dwo->name() == markColumn && (!markValue || a.text(2) == markValue))
            dw_1->setItem(a.toLong(0), stampColumn, vt::Value(picker_moment(uo_1, uo_2)));
        // In an itemchanged handler 0 accepts the new value.
        return 0;
    });
    // Hands back the result of accident_stage_submit, so the leave question is given a function
    // that tells whether the marks were stored.
    const auto submit = [this] {
        return accident_stage_submit(*dw_1, "数据", "数据保存成功！", "数据保存失败！");
    };
    cb_1->on("clicked", [submit](vt::Args&) { submit(); });
    cb_exit->cancel = true;  // Esc leaves as the exit button does, through the close request
    entry_leave_question(this, dw_1, submit);
}
