#pragma once

#include "app/state.h"
#include "screens/common/widgets.h"

// The cashier's screen: service type and table, the menu, the order column. The strip of
// active orders and the order dialogs have their places here and come with their own views.
View pos_view(const App& app);
