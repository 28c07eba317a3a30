/*
 * Splits a text into date and time parts and hands the joined value to the picker's helper object.
 */
#include "f_setdate.h"

#include "f_get_token.h"
#include "text/text.h"
#include "uo_comctl_datetime.h"

bool f_setdate(uo_comctl_datetime* auodate, std::optional<std::string> ls_date) {
    nvo_comctl_datetime lnvodatetime;
    auodate->of_getobject(lnvodatetime);
    std::optional<std::string> ls_datepart = std::string();
    std::optional<std::string> ls_timepart = std::string();
    if (ls_date) ls_date = vt::Trim(*ls_date);

    // Null also goes this way: f_get_token then answers null for both parts, and value stays
    // unset.
    if (!ls_date || ls_date->find(' ') != std::string::npos) {
        const std::optional<std::string> space = std::string(" ");
        ls_datepart = f_get_token(ls_date, space);
        if (ls_datepart) ls_datepart = vt::Trim(*ls_datepart);
        ls_timepart = f_get_token(ls_date, space);
        if (ls_timepart) ls_timepart = vt::Trim(*ls_timepart);
    } else {
        // Without a blank the text is tried as both; the part that fails stays "".
        if (vt::IsDate(*ls_date)) ls_datepart = *ls_date;
        if (vt::IsTime(*ls_date)) ls_timepart = *ls_date;
    }

    vt::Value value;
    if (ls_datepart && ls_timepart)
        value = vt::Value(vt::DateTime(vt::ToDate(*ls_datepart), vt::ToTime(*ls_timepart)));
    return lnvodatetime.of_setdatetime(value);
}
