#pragma once

#include "app/state.h"
#include "screens/common/widgets.h"

// The guests' window: the cart as it is rung up, with its live total. Sends nothing.
View customer_display_view(const App& app);
