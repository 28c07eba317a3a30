#include "accident_stage_list.h"

#include "row_guard.h"

pfc_picture_command_button* accident_exit_button(vt::Window& w, vt::Rect r, int tab) {
    auto* b = place_exit_button(w, r, tab);
    b->on("clicked", [&w](vt::Args&) { vt::Close(&w); });
    return b;
}

bool accident_stage_submit(vt::DataWindow& list, const std::string& title, const char* ok, const char* fail) {
    vt::Transaction& tx = vt::sqlca();
    list.setTransObject(tx);
    if (list.update() == 1 && tx.commit() == 0) {
        vt::MessageBox(title, ok);
        list.retrieve();
        return true;
    }
    tx.rollback();
    vt::MessageBox(title, fail);
    // The list as it stands now, with the marks of the cases still in this stage.
    list_reread_keeping_marks(list, "id", [&list] { list.retrieve(); });
    return false;
}
