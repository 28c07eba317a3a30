// register_gridtune: tells the runtime the classes and data objects of gridtune by name.
#pragma once

void register_gridtune();
