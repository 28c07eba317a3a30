// register_rootpane: tells the runtime the classes of rootpane by name.
#pragma once

void register_rootpane();
