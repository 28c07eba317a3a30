// register_loanbook: tells the runtime the classes, global functions and data objects of loanbook.
#pragma once

void register_loanbook();
