#include "app/startup.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "util/utf8.h"

namespace fs = std::filesystem;

std::optional<std::string> startup_printer_host(const std::optional<std::string>& value) {
  if (!value || value->empty() || !is_valid_utf8(*value)) return std::nullopt;
  return value;
}

std::optional<uint16_t> read_port_number(std::string_view text) {
  std::string_view digits = text;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), is_digit)) return std::nullopt;
  uint16_t port = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return port;
}

uint16_t startup_printer_port(const std::optional<std::string>& value) {
  if (!value) return kDefaultPrinterPort;
  return read_port_number(*value).value_or(kDefaultPrinterPort);
}

std::optional<std::string> environment_value(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> existing_folder(const std::optional<std::string>& path) {
  std::error_code ec;
  if (!path || path->empty() || !fs::is_directory(*path, ec)) return std::nullopt;
  return path;
}

std::optional<std::string> home_folder() {
  if (auto home = environment_value("HOME"); home && !home->empty()) return existing_folder(home);
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
    return std::nullopt;
  if (found->pw_dir == nullptr) return std::nullopt;
  return existing_folder(std::string(found->pw_dir));
}
