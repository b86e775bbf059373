#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "util/paths.h"

// Where the program keeps its data and what the environment says about the printer.

inline constexpr uint16_t kDefaultPrinterPort = 9100;

// The folder that holds the database; "." when there is no home folder.
std::filesystem::path data_folder(const std::optional<std::string>& home);

// The database file inside the data folder, as UTF-8 text (bad bytes become U+FFFD).
std::string database_path(const std::filesystem::path& folder);

// "POS_PRINTER_HOST": used as given when valid UTF-8 and not empty.
std::optional<std::string> startup_printer_host(const std::optional<std::string>& value);

// "POS_PRINTER_PORT": an unsigned 16-bit number with an optional "+", else 9100.
uint16_t startup_printer_port(const std::optional<std::string>& value);

// Process environment, read once at start-up.
std::optional<std::string> environment_value(const char* name);
std::optional<std::string> home_folder();
