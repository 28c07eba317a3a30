#include "accident_stage_list.h"

#include "row_guard.h"

pfc_picture_command_button* accident_exit_button(vt::Window& w, vt::Rect r, int tab) {
    auto* b = place_exit_button(w, r, tab);
    b->on("clicked", [&w](vt::Args&) { vt::Close(&w); });
    return b;
}

bool accident_stage_submit(vt::DataWindow& list, const std::string& title, const char* ok, const char* fail) {
    // A refused entry was told as the refusal; the clerk puts it right and saves again.
    if (list.acceptText() != 1) return false;
    vt::Transaction& tx = vt::sqlca();
    list.setTransObject(tx);
    const row_outcome outcome = row_update(list, tx);
    if (outcome == row_outcome::done && tx.commit() == 0) {
        vt::MessageBox(title, ok);
        list.retrieve();
        return true;
    }
    tx.rollback();
    // A case another desk moved on or voided meanwhile was told as such; any other failure as the save's.
    if (outcome != row_outcome::changed) vt::MessageBox(title, fail);
    // The list as it stands now, with the marks of the cases still in this stage.
    list_reread_keeping_marks(list, "id", [&list] { list.retrieve(); });
    return false;
}
