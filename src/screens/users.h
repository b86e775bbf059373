#pragma once

#include <functional>
#include <optional>
#include <string>

#include "screens/common/widgets.h"

// The staff accounts and, while it is open, the account form over them.
View users_view(const App& app);

// A label over a single-line input; Enter does nothing without a submit message.
View user_form_field(bool lao, std::string label, std::string placeholder, std::string value,
                     TextMessage on_input, bool secure, std::optional<Message> on_submit);
