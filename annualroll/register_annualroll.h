/*
 * Declares the one call that registers the yearly dues windows.
 */
#pragma once

void register_annualroll();
