#include "entry_form.h"

#include <memory>
#include <string>

#include "sql/transaction.h"

namespace {

constexpr long long kF5 = vt::KeyF1 + 4;

}  // namespace

void entry_form_keys(vt::Window* w, vt::DataWindow* dw, vt::CommandButton* save) {
    w->on("key", [w, save](vt::Args& a) -> vt::Value {
        const long long key = a.toLong(0);
        if (key == vt::KeyEscape) {
            vt::Close(w);
            return 1;
        }
        if (key == kF5) {
            save->triggerEvent("clicked");
            return 1;
        }
        return 0;
    });
    entry_forward_keys(w, dw);
}

void entry_forward_keys(vt::Window* w, vt::DataWindow* dw) {
    dw->bindEvent("ue_key", vt::EventId::KeyDown);
    dw->on("ue_key", [w](vt::Args& a) -> vt::Value {
        const long long key = a.toLong(0);
        if (key != vt::KeyEscape && key != kF5) return 0;
        return w->triggerEvent("key", {key, a.toLong(1)});
    });
}

void entry_itemerror(vt::DataWindow* dw) {
    dw->on("itemerror", [dw](vt::Args&) -> vt::Value {
        vt::MessageBox("数据类型不匹配",
                       "请在数据窗口第" + std::to_string(dw->getColumn()) + "列输入正确的格式!");
        return 1;
    });
}

void entry_refuse(vt::DataWindow* dw, const char* column, const std::string& title, const std::string& text) {
    vt::MessageBox(title, text);
    dw->setFocus();
    dw->setColumn(column);
}

void entry_reread_list(const char* listClass) {
    vt::Window* list = vt::openInstance(listClass);
    if (auto* dw = list ? list->control<vt::DataWindow>("dw_1") : nullptr) {
        dw->setTransObject(vt::sqlca());
        dw->retrieve();
    }
}

void banner_resize(vt::Window* w, vt::Picture* p_1, vt::RectangleControl* r_1, vt::GroupBox* gb_2) {
    w->on("resize", [w, p_1, r_1, gb_2](vt::Args&) {
        const int width = w->width();
        p_1->move(width - p_1->width(), p_1->y());
        r_1->resize(width - p_1->width() + 100, r_1->height());
        gb_2->resize(width, gb_2->height());
    });
}

bool entry_ask_leave(vt::Transaction& tx, const std::function<bool()>& save) {
    const int answer = vt::MessageBox("保存数据", "你是否要保存你所填写的数据？", vt::MsgIcon::Question,
                                      vt::MsgButtons::YesNoCancel);
    if (answer == 1) return save();
    if (answer != 2) return false;
    tx.rollback();
    return true;
}

vt::Transaction& entry_form_transaction(const vt::DataWindow* dw) {
    vt::Transaction* tx = dw->model().transaction();
    return tx ? *tx : vt::sqlca();
}

namespace {

// The question on every way out of `w`; No rolls back the transaction `tx` answers when it is asked.
void ask_on_leaving(vt::Window* w, std::function<vt::Transaction&()> tx, std::function<bool()> holds,
                    std::function<bool()> save) {
    // A save that closes the window after all, or a close asked for while the question is open, is let
    // through rather than asked twice.
    auto asking = std::make_shared<bool>(false);
    w->on("closequery",
          [w, tx = std::move(tx), holds = std::move(holds), save = std::move(save),
           asking](vt::Args&) -> vt::Value {
              if (*asking) return 0;
              if (!holds()) return 0;
              // Asked from the frame's exit, the form may lie behind the frame: the clerk sees what the
              // question is about, and finds it again after Cancel.
              w->bringToFront();
              *asking = true;
              const bool leave = entry_ask_leave(tx(), save);
              *asking = false;
              return leave ? 0 : 1;
          });
}

}  // namespace

void entry_leave_question(vt::Window* w, vt::DataWindow* dw, std::function<bool()> save) {
    // Values the form proposed itself (a number, the time, the operator) are nothing the clerk would lose:
    // only what the clerk entered is asked about.
    ask_on_leaving(
        w, [dw]() -> vt::Transaction& { return entry_form_transaction(dw); },
        [dw] { return dw->holdsUserInput(); }, std::move(save));
}

void entry_leave_question(vt::Window* w, vt::Transaction& tx, std::function<bool()> holds,
                          std::function<bool()> save) {
    ask_on_leaving(
        w, [&tx]() -> vt::Transaction& { return tx; }, std::move(holds), std::move(save));
}
