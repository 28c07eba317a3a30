/*
 * Keeps a reader function and the text it last gave for each watched value, at the same index in
 * two vectors, and compares them afresh on request.
 */
#include "entry_boxes.h"

// The readers capture the raw control pointers, so the controls must outlive this object.
entry_boxes::entry_boxes(const std::vector<vt::Control*>& boxes) {
    for (vt::Control* box : boxes) {
        if (auto* tick = dynamic_cast<vt::CheckBox*>(box))
            watch([tick] { return std::string(tick->checked() ? "1" : "0"); });
        else
            watch([box] { return box->text(); });
    }
}

void entry_boxes::watch(std::function<std::string()> read) {
    reads_.push_back(std::move(read));
    stored_.push_back(reads_.back()());
}

void entry_boxes::stored() {
    for (size_t i = 0; i < reads_.size(); ++i) stored_[i] = reads_[i]();
}

bool entry_boxes::changed() const {
    for (size_t i = 0; i < reads_.size(); ++i)
        if (reads_[i]() != stored_[i]) return true;
    return false;
}
