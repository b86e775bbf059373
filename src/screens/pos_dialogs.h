#pragma once

#include "app/state.h"
#include "screens/common/widgets.h"

// The point-of-sale screen with its open dialog over it: the modifiers editor before the split
// bill before the void; the screen alone when none is open.
View with_pos_dialog(const App& app, View screen);
