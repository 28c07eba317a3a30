// Registers the windows and data objects of alertdesk by name.
#pragma once

void register_alertdesk();
