/*
 * Copies the picker's value into a local nvo_comctl_datetime and lets the picker's style choose
 * the text format.
 */
#include "f_getdate.h"

#include "uo_comctl_datetime.h"

std::string f_getdate(const uo_comctl_datetime* auodatetime) {
    std::string ls_return;
    if (auodatetime == nullptr) return ls_return;
    nvo_comctl_datetime lnvodatetime;
    auodatetime->of_getobject(lnvodatetime);
    const vt::Value ldtselected = lnvodatetime.of_getdatetime();
    // Tested before the style, so an empty picker gives "[NONE]" even under a style the switch
    // does not list.
    if (ldtselected.isNull()) return "[NONE]";
    // The whole value is compared, not single bits: 0x46000003 matches no case and leaves the text
    // empty.
    switch (auodatetime->style) {
        case 0x46000000:  // short date
        case 0x46000001:  // up-down
        case 0x46000002:  // no-date check box
        case 0x46000004:  // long date
        case 0x46000020:  // calendar aligned right
            ls_return = vt::String(ldtselected, "yyyy/mm/dd");
            break;
        case 0x46000009:  // time of day
            ls_return = vt::String(ldtselected, "hh:mm:ss");
            break;
        default:
            break;
    }
    return ls_return;
}
