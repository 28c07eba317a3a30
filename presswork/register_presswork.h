// register_presswork: tells the runtime the classes of presswork, the report print tool, by name.
#pragma once

void register_presswork();
