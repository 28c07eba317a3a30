// uo_cmd_pic: the button's design settings.
#include "uo_cmd_pic.h"

uo_cmd_pic::uo_cmd_pic() {
    setClassName("uo_cmd_pic");
    resize(329, 112);
    setFont("宋体", -9, 400);
    setText("None");
}
