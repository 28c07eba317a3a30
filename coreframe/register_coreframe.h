// register_coreframe: tells the runtime the classes and global functions of coreframe by name.
#pragma once

void register_coreframe();
