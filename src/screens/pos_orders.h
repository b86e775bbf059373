#pragma once

#include "app/state.h"
#include "screens/common/widgets.h"

// The strip of held and kitchen orders, each with its resume, void, next-status, merge and move
// buttons; while a move is chosen, the vacant tables it can go to below it.
View active_orders_strip(const App& app);
