// Registers the code-table windows and the data objects of refdata by name.
#pragma once

void register_refdata();
