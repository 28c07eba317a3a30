// enrolbook: the vehicle register's own windows and the arrears movement every subsystem goes through.
#pragma once

void register_enrolbook();
