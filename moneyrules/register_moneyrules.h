// register_moneyrules: the money rules are plain functions the windows call; none is registered by name.
#pragma once

void register_moneyrules();
