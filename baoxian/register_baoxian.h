// Registers the windows and data objects of baoxian by name.
#pragma once

void register_baoxian();
