#pragma once

#include "app/state.h"
#include "screens/common/widgets.h"

// The kitchen's window: the orders sent to the kitchen or ready.
View kitchen_display_view(const App& app);
