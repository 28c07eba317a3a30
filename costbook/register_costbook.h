// Registers the windows and data objects of costbook by name.
#pragma once

void register_costbook();
