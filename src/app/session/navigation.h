#pragma once

#include "app/state.h"

// Shows `screen` with the menu's search and category filter cleared, as navigation does.
void enter_screen(App& app, Screen screen);
