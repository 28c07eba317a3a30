// Registers the windows and data objects of expirywork by name.
#pragma once

void register_expirywork();
