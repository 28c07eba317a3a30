#pragma once

void register_chargebook();
