#pragma once

#include <string>
#include <string_view>

bool is_valid_utf8(std::string_view bytes);

// Every ill-formed UTF-8 sequence becomes U+FFFD.
std::string lossy_utf8(std::string_view bytes);
