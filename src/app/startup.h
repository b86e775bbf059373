#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "models/settings.h"
#include "util/paths.h"

// What the environment says about the home folder and the printer.

// "POS_PRINTER_HOST": used as given when valid UTF-8 and not empty.
std::optional<std::string> startup_printer_host(const std::optional<std::string>& value);

// An unsigned decimal of at most 16 bits, with an optional leading plus sign.
std::optional<uint16_t> read_port_number(std::string_view text);
// "POS_PRINTER_PORT": read as above, else kDefaultPrinterPort.
uint16_t startup_printer_port(const std::optional<std::string>& value);

// Process environment, read once at start-up.
std::optional<std::string> environment_value(const char* name);

// The path when it names an existing folder, else none.
std::optional<std::string> existing_folder(const std::optional<std::string>& path);

// HOME, else the user's passwd entry; none when that names no existing folder (a home of
// /nonexistent), so that the current folder is used.
std::optional<std::string> home_folder();
