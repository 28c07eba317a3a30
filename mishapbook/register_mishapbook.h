#pragma once

void register_mishapbook();
