// register_groundwork: tells the runtime the classes and data objects of groundwork by name.
#pragma once

void register_groundwork();
