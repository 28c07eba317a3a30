/*
 * Declares the call that registers the fixed dues' data objects and windows.
 */
#pragma once

void register_dueroll();
