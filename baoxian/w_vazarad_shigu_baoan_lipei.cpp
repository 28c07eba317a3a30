/*
 * Configures the shared marks window for the voucher stage: its list, its texts, and the columns
 * for the compensation and its date.
 */
#include "w_vazarad_shigu_baoan_lipei.h"

w_vazarad_shigu_baoan_lipei::w_vazarad_shigu_baoan_lipei()
    : accident_marks_window(AccidentMarks{"w_vazarad_shigu_baoan_lipei", "领保险公司理赔凭条", 4265, 2212,
                                          AccidentStage::Voucher, "d_vazarad_lipei", "st_9",
                                          "操作说明：请选择相关记录后填写领凭条时间后保存记录",
                                          "领凭条时间:", "peifujine", nullptr, "lingpingtiaoriqi"}) {}
