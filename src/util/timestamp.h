#pragma once

#include <string>
#include <string_view>

// A stored timestamp for display: "T" becomes a space and the seconds are cut off, unless
// the cut would split a character.
std::string format_timestamp(std::string_view stored);
