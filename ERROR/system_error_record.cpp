#include "system_error_record.h"

#include <string>

void fillSystemErrorRecord(vt::DataWindow& dw, long row, const vt::ErrorObject& err) {
    dw.setItem(row, "errornum", std::to_string(err.number));
    dw.setItem(row, "message", err.text);
    dw.setItem(row, "where", err.windowMenu);
    dw.setItem(row, "object", err.object);
    dw.setItem(row, "event", err.objectEvent);
    dw.setItem(row, "line", std::to_string(err.line));
}
