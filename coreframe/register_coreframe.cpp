#include "register_coreframe.h"

#include "coreframe_dataobjects.h"
#include "db_maintenance.h"
#include "m_dw_popmenu.h"
#include "m_rybm.h"
#include "m_yhsq.h"
#include "nvo_tooltips.h"
#include "u_tv.h"
#include "uo_coolbutton.h"
#include "w_about.h"
#include "w_backup.h"
#include "w_change_password.h"
#include "w_data_backup_asa.h"
#include "w_data_dele_all.h"
#include "w_doyouknow.h"
#include "w_jbxx.h"
#include "w_note_message.h"
#include "w_public.h"
#include "w_restore.h"
#include "w_rybm.h"
#include "w_see_howdo.h"
#include "w_splash.h"
#include "w_system_locked.h"
#include "w_user_manage.h"
#include "w_user_manage_qx.h"
#include "w_windows.h"

void register_coreframe() {
    vt::registerClass<w_windows>("w_windows");
    vt::registerClass<w_splash>("w_splash");
    vt::registerClass<w_about>("w_about");
    vt::registerClass<w_doyouknow>("w_doyouknow");
    vt::registerClass<m_dw_popmenu>("m_dw_popmenu");
    vt::registerClass<uo_coolbutton>("uo_coolbutton");
    vt::registerClass<nvo_tooltips>("nvo_tooltips");
    // Operators, passwords, rights and the operation log.
    register_coreframe_dataobjects();
    vt::registerClass<w_public>("w_public");
    vt::registerClass<w_jbxx>("w_jbxx");
    vt::registerClass<w_note_message>("w_note_message");
    vt::registerClass<w_rybm>("w_rybm");
    vt::registerClass<m_rybm>("m_rybm");
    vt::registerClass<w_user_manage>("w_user_manage");
    vt::registerClass<w_change_password>("w_change_password");
    vt::registerClass<w_system_locked>("w_system_locked");
    vt::registerClass<w_see_howdo>("w_see_howdo");
    vt::registerClass<u_tv>("u_tv");
    vt::registerClass<m_yhsq>("m_yhsq");
    vt::registerClass<w_user_manage_qx>("w_user_manage_qx");
    // Backup, restore and data clearing.
    coreframe::registerRestoreProcedure();
    vt::registerClass<uo_progress>("uo_progress");
    vt::registerClass<w_restore>("w_restore");
    vt::registerClass<w_data_backup_asa>("w_data_backup_asa");
    vt::registerClass<w_data_w_restore_asa>("w_data_w_restore_asa");
    vt::registerClass<w_data_dele_all>("w_data_dele_all");
    vt::registerClass<w_data_dele_all_asa>("w_data_dele_all_asa");
    vt::registerClass<w_master>("w_master");
    vt::registerClass<w_response>("w_response");
    vt::registerClass<nvo_process>("nvo_process");
    vt::registerClass<w_backup>("w_backup");
}
