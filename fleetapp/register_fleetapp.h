#pragma once

// Registers the classes and data objects of fleetapp by name.
void register_fleetapp();
