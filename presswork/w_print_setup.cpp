/*
 * Asks for a page range and a number of copies and returns both as one string. Clicks on the page
 * choices keep ii_print_mode up to date, and OK reads that field, not the buttons. Range and
 * copies are checked as their fields are left and again at OK, with refusedRange_ preventing the
 * same message twice in a row. OK and Cancel set answered_ before they close, so that the close
 * event can tell them from the close box.
 */
#include "w_print_setup.h"

#include "text/text.h"
#include "value/value.h"
#include "window/dialogs.h"

namespace {

// Shared by the window and its controls, so the labels and buttons blend into the background.
constexpr long kButtonFace = 67108864;

// The 1-based character of `text` that holds GBK byte position `pos`.
int characterAt(const std::string& text, int64_t pos) {
    // Walks the UTF-8 text one character at a time, adding up each one's GBK length until pos is
    // reached. For "纸5" and pos 3, the first character brings 2 bytes, the digit makes 3, and the
    // result is 2; pos 2 gives 1. An empty text gives 0.
    int64_t bytes = 0;
    int character = 0;
    for (size_t i = 0; i < text.size() && bytes < pos;) {
        size_t len = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte of a UTF-8 character tells its length; an ASCII byte falls through with
        // length 1.
        if (lead >= 0xF0) {
            len = 4;
        } else if (lead >= 0xE0) {
            len = 3;
        } else if (lead >= 0xC0) {
            len = 2;
        }
        bytes += int64_t(vt::toGbk(text.substr(i, len)).size());
        i += len;
        ++character;
    }
    return character;
}

}  // namespace

w_print_setup::w_print_setup() {
    setClassName("w_print_setup");
    setWindowType(vt::WindowType::Response);
    setTitle("打印机设置");
    setMinBox(false);
    setMaxBox(false);
    setResizable(false);
    setCenter(true);
    resize(1600, 860);
    setBackColor(kButtonFace);

    // Applied in one loop over controls() further down, so a control has to be added before that
    // loop to get the font and colour.
    auto font = [](vt::Control* c) {
        c->setFont("宋体", -9);
        c->setBackColor(kButtonFace);
    };
    rb_all = add<vt::RadioButton>("rb_all", {82, 100, 500, 72});
    rb_all->setText("全部(&A)");
    rb_all->setChecked(true);
    rb_curr = add<vt::RadioButton>("rb_curr", {82, 184, 500, 72});
    rb_curr->setText("当前页(&e)");
    rb_range = add<vt::RadioButton>("rb_range", {82, 268, 420, 72});
    rb_range->setText("页码范围(&G)");
    sle_page_range = add<vt::SingleLineEdit>("sle_page_range", {510, 260, 610, 84});
    // Matches the initial choice of all pages; a click on rb_range opens the field.
    sle_page_range->setEnabled(false);
    st_1 = add<vt::StaticText>("st_1", {82, 364, 1070, 60});
    st_1->setText("请键入页码和用“－”或“，”分隔的页码范");
    st_2 = add<vt::StaticText>("st_2", {82, 428, 1070, 60});
    st_2->setText("围（例如：1，3，5-12）。");
    st_3 = add<vt::StaticText>("st_3", {82, 640, 300, 60});
    st_3->setText("打印份数");
    em_copy = add<vt::EditMask>("em_copy", {390, 628, 320, 84});
    em_copy->setMask(vt::EditMask::MaskType::Number, "###", true, "1~");
    em_copy->setText("1");
    cb_1 = add<vt::CommandButton>("cb_1", {1230, 48, 320, 100});
    cb_1->setText("确定");
    cb_1->setDefault(true);
    cb_2 = add<vt::CommandButton>("cb_2", {1230, 180, 320, 100});
    cb_2->setText("放弃");
    cb_2->setCancel(true);
    // The frames last, beneath the controls they frame.
    gb_1 = add<vt::GroupBox>("gb_1", {37, 24, 1130, 500});
    gb_1->setText("页面范围");
    gb_2 = add<vt::GroupBox>("gb_2", {37, 556, 1130, 190});
    gb_2->setText("副本");
    for (vt::Control* c : controls()) font(c);
    // Tab runs range field, copies, OK, Cancel; the page choices are reached by mouse or access key.
    for (vt::Control* c :
         std::initializer_list<vt::Control*>{gb_1, rb_all, rb_curr, rb_range, st_1, st_2, gb_2, st_3})
        c->setTabOrder(0);
    sle_page_range->setTabOrder(10);
    em_copy->setTabOrder(20);
    cb_1->setTabOrder(30);
    cb_2->setTabOrder(40);

    on("open", [this](vt::Args&) {
        ii_print_mode = 1;
        ii_print_copies = 1;
    });
    // Closed by the close box: answered as Cancel.
    on("close", [this](vt::Args&) {
        // Closing through OK or Cancel raises this event as well; without the test the answer
        // already given would be replaced by -1.
        if (answered_) return;
        // Clears what an earlier message left behind, so the caller sees nothing but the -1.
        vt::message().clear();
        vt::message().doubleParm = -1;
    });
    rb_all->on("clicked", [this](vt::Args&) {
        ii_print_mode = 1;
        sle_page_range->setEnabled(false);
    });
    rb_curr->on("clicked", [this](vt::Args&) {
        // The mode numbers do not follow the order of the buttons: the middle one is 3 and the
        // last one is 2.
        ii_print_mode = 3;
        sle_page_range->setEnabled(false);
    });
    rb_range->on("clicked", [this](vt::Args&) {
        ii_print_mode = 2;
        sle_page_range->setEnabled(true);
        sle_page_range->setFocus();
    });
    sle_page_range->on("modified", [this](vt::Args&) {
        // Forgets the previous refusal first, so that refusedRange_ is filled just when the
        // present text has failed.
        refusedRange_.clear();
        if (!checkRange()) refusedRange_ = sle_page_range->text();
    });
    em_copy->on("losefocus", [this](vt::Args&) {
        // The field can also lose the focus because the window is going away, and no message
        // should appear then.
        if (isOpen()) checkCopies();
    });

    cb_1->on("clicked", [this](vt::Args&) {
        // The fields are checked again; a refusal just shown as the field was left is not shown twice.
        if (ii_print_mode == 2) {
            // With "1;3" typed, clicking OK first leaves the field, which shows the refusal and
            // stores the text. This handler then finds the same text and returns silently. As the
            // stored text is cleared here, a second click checks again and shows the message.
            const bool justRefused = !refusedRange_.empty() && refusedRange_ == sle_page_range->text();
            refusedRange_.clear();
            if (justRefused || !checkRange()) return;
        }
        if (!checkCopies()) return;
        // Mode 3 assigns nothing, so the list is still empty and the answer for two copies reads
        // "3&&2". A typed "1,3,5-12" gives "2&1,3,5-12&2".
        if (ii_print_mode == 1) is_print_range = "0";
        if (ii_print_mode == 2) {
            is_print_range = sle_page_range->text();
            // The range choice with nothing typed is answered as all pages: mode 1 with list "0".
            if (is_print_range.empty()) {
                ii_print_mode = 1;
                is_print_range = "0";
            }
        }
        ii_print_copies = int(vt::Integer(em_copy->text()));
        // Has to be set before the close, because the close event looks at it.
        answered_ = true;
        vt::CloseWithReturn(this, std::to_string(ii_print_mode) + "&" + is_print_range + "&" +
                                      std::to_string(ii_print_copies));
    });
    cb_2->on("clicked", [this](vt::Args&) {
        answered_ = true;
        // The answer is a number here and a string from OK, which lets the caller tell the two
        // apart.
        vt::CloseWithReturn(this, -1.0);
    });
}

// Digits, blanks, "-" and "," only; the first other byte (GBK positions) is reported and selected.
bool w_print_setup::checkRange() {
    const std::string text = sle_page_range->text();
    // Testing GBK bytes makes the reported position a byte position. A full-width comma fails at
    // its first byte: "1，3" is refused at position 2, and characterAt turns that into character 2
    // for the selection. An empty text passes.
    const std::string bytes = vt::toGbk(text);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if ((c >= '0' && c <= '9') || c == ' ' || c == '-' || c == ',') continue;
        const int64_t position = int64_t(i) + 1;
        vt::MessageBox("提示", "页码范围中第" + std::to_string(position) + "位是非法字符，请修改!!!");
        sle_page_range->setFocus();
        sle_page_range->selectText(characterAt(text, position), 1);
        return false;
    }
    return true;
}

bool w_print_setup::checkCopies() {
    // A count of 0 is refused and the focus returns to the field. Leaving the field and pressing
    // OK both come through here.
    if (vt::Integer(em_copy->text()) >= 1) return true;
    vt::MessageBox("提示", "打印份数应该是大于或等于1的数值!!!");
    em_copy->setFocus();
    return false;
}
