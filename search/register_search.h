// register_search: tells the runtime the classes of search by name.
#pragma once

void register_search();
