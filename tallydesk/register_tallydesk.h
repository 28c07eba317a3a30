// register_tallydesk: tells the runtime the classes of tallydesk by name.
#pragma once

void register_tallydesk();
