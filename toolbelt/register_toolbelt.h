// register_toolbelt: tells the runtime the classes of toolbelt by name.
#pragma once

void register_toolbelt();
