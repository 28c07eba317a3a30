// s_id: the id record that many windows declare as an instance variable; nothing reads or writes its fields.
#pragma once

#include <string>

struct s_id {
    long id = 0;
    std::string code;
};
