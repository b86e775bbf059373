#pragma once

#include "app/state.h"
#include "models/records.h"

// The totals of the cart as typed so far: an unreadable discount or tip counts as 0.
OrderTotals cart_totals(const App& app);
