// The reminder lists of the yearly dues and of the trailers' insurance, members of alertdesk's reminder
// lists: the yearly service-fee arrears of the year the settings row 105 names (w_car_qianfei_year_tixing),
// and the vehicles whose trailer commercial (w_vazarad_guache_daoqi_tixing, settings row 111) or trailer
// compulsory insurance (w_qiangbaoxian_guache_daoqi_tixing, settings row 110) runs out within the days
// that row sets, their mobile numbers handed to the messaging window w_sms_vazarad_main.
#pragma once

void register_yearly_reminders();
