// Registers the windows and data objects of alterdesk by name.
#pragma once

void register_alterdesk();
