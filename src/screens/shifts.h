#pragma once

#include <cstdint>
#include <string>

#include "app/state.h"
#include "screens/common/widgets.h"

// The signed-in cashier's drawer: open a shift, its running figures, close it, the closed ones.
View shifts_view(const App& app);

// A label over an amount, one of the open shift's figures.
View shift_stat(std::string label, int64_t cents);
