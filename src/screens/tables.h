#pragma once

#include <functional>
#include <string>
#include <vector>

#include "screens/common/widgets.h"

// The dining tables with their status and, while it is open, the table form over them.
View tables_view(const App& app);

// How many of the tables have that status, over its label.
View table_status_badge(const std::vector<DiningTable>& tables, TableStatus status);

View table_form_field(std::string label, std::string placeholder, std::string value,
                      TextMessage on_input);
