#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/state.h"
#include "screens/common/widgets.h"

struct SaleSummary;

// The receipt history with its search, and the stored receipt previewed over it.
View receipts_view(const App& app);

// A totals row of the preview: the label and the amount.
View receipt_preview_row(std::string label, int64_t cents);

// Whether the sale stays in the list for the typed search: its id, cashier, service type or
// table holds the trimmed, lower-cased text.
bool receipt_matches(const SaleSummary& sale, std::string_view search);
