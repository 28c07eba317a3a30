/*
 * Hands one settings record to the base constructor, then adjusts the controls that constructor
 * has made and lays a picture button over each lookup box. The three buttons share one click
 * handler: it takes an id from the finder, loads that vehicle through the base form and copies one
 * card column into the button's own box.
 */
#include "w_shoukuan_add67.h"

#include <initializer_list>
#include <string>

#include "uo_comctl_datetime.h"

namespace {

collection_form_settings searchButtonForm() {
    collection_form_settings s;
    s.archiveLookupEndsTransaction = true;
    s.allFeeKinds = true;
    s.repaymentAlwaysShown = true;
    s.readServerClock = false;
    s.receipt = {40, false, false};
    return s;
}

}  // namespace

w_shoukuan_add67::w_shoukuan_add67() : w_shoukuan_add(searchButtonForm()) {
    setClassName("w_shoukuan_add67");
    cb_11->setGeometry({4009, cb_11->y(), 539, cb_11->height()});
    repaymentInDateRow(0);
    for (vt::Control* c : std::initializer_list<vt::Control*>{st_12, st_10, st_3, st_4, st_5, st_8, st_6})
        static_cast<vt::StaticText*>(c)->setFont("宋体", -9);
    for (vt::SingleLineEdit* e : {sle_nian1, sle_yue1, sle_nian2, sle_yue2}) e->setFont("宋体", -9);
    for (vt::CommandButton* b : {cb_1, cb_2, cb_4, cb_5, cb_6, cb_7, cb_8, cb_9}) b->setFont("宋体", -9);

    struct Button {
        vt::PictureButton*& button;
        const char* name;
        vt::Rect at;
        vt::SingleLineEdit* box;
        const char* column;  // of the card, written into the box
    };
    // Button.button refers to the member pointer itself, so assigning through the const b still
    // sets pb_1, pb_2 or pb_3.
    for (const Button& b : {Button{pb_1, "pb_1", {1001, 176, 105, 96}, sle_chehao, "车牌号码"},
                            Button{pb_2, "pb_2", {2007, 168, 105, 96}, sle_chezhu, "车主姓名"},
                            Button{pb_3, "pb_3", {3173, 176, 105, 96}, sle_id, "登记编号"}}) {
        b.button = add<vt::PictureButton>(b.name, b.at);
        b.button->setPictureName("pic\\search.gif");
        b.button->setFont("Arial", -9);
        b.button->setTabOrder(10);
        b.button->bringToTop();  // over its box
        // box and column are captured by value because b is gone once the loop ends.
        b.button->on("clicked", [this, box = b.box, column = b.column](vt::Args&) {
            const long id = findVehicle("其它", "");
            if (id == 0) return;
            // Loading comes first because the text is read from row 1 of the card; no row or a
            // null empties the box.
            loadVehicle(id);
            const vt::Value v = dw_1->rowCount() >= 1 ? dw_1->getItem(1, column) : vt::Value();
            box->setText(v.isNull() ? std::string() : v.toString());
        });
    }
}
