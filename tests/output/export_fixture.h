#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "models/report.h"
#include "models/table_number.h"

inline RecentSale sale(int64_t id, std::string service, std::optional<TableNumber> table,
                       std::string cashier, std::string method, int64_t total, int64_t refunded,
                       std::string created_at = "2024-05-01 12:30:45") {
  return {id,
          total,
          std::move(service),
          table,
          std::move(cashier),
          std::move(method),
          refunded,
          std::move(created_at)};
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool have_tool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Standard output of a shell command, and whether it exited with 0.
struct CommandOutput {
  bool ok = false;
  std::string out;
};
inline CommandOutput run_command(const std::string& command) {
  CommandOutput result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  result.ok = pclose(pipe) == 0;
  return result;
}

inline std::string shell_quoted(const std::filesystem::path& path) {
  std::string out = "'";
  out += path.string();
  out += "'";
  return out;
}
