/*
 * Forwards each movement through one function pointer shared by the whole program, null until it
 * is set.
 */
#include "feedesk_arrears_change.h"

namespace {

feedesk_arrears_mover g_mover = nullptr;

}  // namespace

void feedesk_set_arrears_change(feedesk_arrears_mover mover) {
    g_mover = mover;
}

int32_t feedesk_arrears_change(vt::Transaction& tx, int32_t vehicle_id, const vt::Value& amount) {
    return g_mover ? g_mover(tx, vehicle_id, amount) : -1;
}
