#pragma once

#include <functional>
#include <string>

#include "app/state.h"
#include "screens/common/widgets.h"

// The administrators' menu: the item list with its search and chips, and the item form.
View menu_view(const App& app);

// A label over a single-line input, both in LAO_FONT while `lao` is set.
View menu_form_field(std::string label, std::string placeholder, std::string value,
                     TextMessage on_input, bool lao);
