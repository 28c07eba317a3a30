/*
 * Builds the shared preview as its voucher kind and names it.
 */
#include "w_dw_print_preview_popup_danju.h"

w_dw_print_preview_popup_danju::w_dw_print_preview_popup_danju() : w_dw_print_preview_popup(Kind::Voucher) {
    setClassName("w_dw_print_preview_popup_danju");
}
