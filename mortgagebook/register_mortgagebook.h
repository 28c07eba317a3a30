// Registers the windows and data objects of mortgagebook by name.
#pragma once

void register_mortgagebook();
