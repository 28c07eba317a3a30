#include "generation_watch.h"

void generation_watch::watch(vt::SingleLineEdit* box) {
    box->bindEvent("ue_generation_input", vt::EventId::EnChange);
    box->on("ue_generation_input", [this](vt::Args&) { changed(); });
}

void generation_watch::watch(vt::DataWindow* dw) {
    // Each key already: the save closes while the clerk types, not only once the field is left.
    dw->on("editchanged", [this](vt::Args&) { changed(); });
    dw->on("itemchanged", [this](vt::Args&) { changed(); });
}

void generation_watch::watch(vt::DatePicker* picker) {
    picker->on("valuechanged", [this](vt::Args&) { changed(); });
}

void generation_watch::watch(vt::CheckBox* box) {
    box->on("clicked", [this](vt::Args&) { changed(); });
}

void generation_watch::generate(const std::function<void()>& step) {
    // Set back however the step ends (a script stopped by a system error too).
    struct Restore {
        bool& flag;
        bool was;
        ~Restore() { flag = was; }
    } restore{generating_, generating_};
    generating_ = true;
    step();
}

void generation_watch::changed() {
    if (!generating_) drop_();
}
