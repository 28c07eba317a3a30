/*
 * Normalises the SELECT and the condition, then passes both to setwhere_retrieve, or retrieves
 * directly when the condition is null or only blanks.
 */
#include "f_setwhere.h"

#include <string>

#include "gf_setwhere.h"
#include "text/text.h"

long f_setwhere(vt::dw::DataStore* adw_1, const vt::Value& as_where) {
    if (!adw_1) return -1;
    const std::string oldsql = vt::Trim(setwhere_lower(adw_1->getSQLSelect()));
    const std::string cond =
        as_where.isNull() ? std::string() : vt::Trim(setwhere_lower(as_where.toString()));
    if (cond.empty()) return adw_1->retrieve();
    return setwhere_retrieve(*adw_1, oldsql, cond);
}
