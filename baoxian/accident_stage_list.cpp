#include "accident_stage_list.h"

#include "row_guard.h"
#include "series_names.h"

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
    // The cases' lock before the first write, as a plate change takes it before it renames them.
    if (row_save(list, tx, title, fail, series::kAccidentCases)) {
        vt::MessageBox(title, ok);
        list.retrieve();
        return true;
    }
    // The list as it stands now, with the marks of the cases still in this stage.
    list_reread_keeping_marks(list, "id", [&list] { list.retrieve(); });
    return false;
}
