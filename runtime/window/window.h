// The window object model: objects and events, the class registry and globals, windows, controls, menus
// and toolbars, keys, the dialog service, the resize service and window centring. The one header a window of
// the system includes.
#pragma once

#include "window/center.h"
#include "window/controls.h"
#include "window/dialogs.h"
#include "window/graphics.h"
#include "window/keyboard.h"
#include "window/menu.h"
#include "window/object.h"
#include "window/registry.h"
#include "window/resize.h"
#include "window/splitbar.h"
#include "window/tooltip.h"
#include "window/window_object.h"
