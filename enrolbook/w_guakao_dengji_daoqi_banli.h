// w_guakao_dengji_daoqi_banli "车辆业务到期综合处理": the expiry handling hub. Every registered vehicle
// with its due dates, display only; a handling button opens the handling form of its kind for the current
// vehicle as a new handling. The same window, with one handling button, is each kind's own list
// (w_guakao_dengji_daoqi_banli_vazarad and the others), registered under that name with its title.
#pragma once

#include <vector>

#include "registration_list.h"

class w_guakao_dengji_daoqi_banli : public registration_list {
  public:
    // A handling button: its control name, caption and the form it opens.
    struct Handling {
        const char* control;
        const char* caption;
        const char* form;
    };
    struct Look {
        const char* className;
        const char* title;
        std::vector<Handling> handlings;
    };
    // The hub and the five single-kind lists.
    static const std::vector<Look>& looks();

    vt::CommandButton* cb_1;
    vt::CommandButton* cb_退出;
    std::vector<vt::CommandButton*> handlingButtons;

    explicit w_guakao_dengji_daoqi_banli(const Look& look = looks().front());

  private:
    void wf_handle(const char* form);
};
