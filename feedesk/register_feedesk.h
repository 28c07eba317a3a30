/*
 * Declares the one call that registers the fee desk's windows and data objects.
 */
#pragma once

void register_feedesk();
