// register_chargebook: tells the runtime the classes of chargebook by name.
#pragma once

void register_chargebook();
