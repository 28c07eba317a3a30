/*
 * Only supplies the settings of the compensation stage; the base class accident_marks_window does
 * the work from them.
 */
#include "w_vazarad_shigu_baoan_peifu.h"

w_vazarad_shigu_baoan_peifu::w_vazarad_shigu_baoan_peifu()
    : accident_marks_window(AccidentMarks{"w_vazarad_shigu_baoan_peifu", "领保险公司赔付金", 4320, 2280,
                                          AccidentStage::Compensation, "d_vazarad_peifu", "st_2", nullptr,
                                          "赔付时间:", "bz_peifu", "1", "peifuriqi"}) {}
