#pragma once

#include <string>
#include <string_view>

#include "app/state.h"
#include "screens/common/widgets.h"

// The administrator's settings: language, restaurant and printer, rates, backup and restore.
View settings_view(const App& app);

// A label over an input that sends `on_input` with the whole text after every edit.
View settings_field(std::string label, std::string value, TextMessage on_input);

// The phone as a Lao mobile number ("+856 20 xxxx xxxx") when its digits are one, else the
// phone as typed, trimmed.
std::string format_phone_display(std::string_view phone);
