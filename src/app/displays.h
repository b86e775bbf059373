#pragma once

#include "app/state.h"
#include "screens/widgets.h"

// The guests' window: the cart as it is rung up, with its live total. Sends nothing.
View customer_display_view(const App& app);

// The kitchen's window: the orders sent to the kitchen or ready.
View kitchen_display_view(const App& app);
