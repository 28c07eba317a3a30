// register_ERROR: tells the runtime the classes and data objects of ERROR by name.
#pragma once

void register_ERROR();
