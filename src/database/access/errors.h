#pragma once

// The texts a store failure reaches the user as.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;

namespace db {

inline constexpr std::string_view kNoRowsText =
    "no rows returned by a query that expected to return at least one row";

// "error returned from database: (code: {}) {}" with the extended result code.
std::string db_error_text(int extended_code, std::string_view message);
// The engine's last error on this connection, in the form above.
std::string db_error_text(sqlite3* handle);
// An input or output failure below the engine.
std::string communication_error_text(std::string_view system_text);
// Whether a statement's error reports a failed UNIQUE constraint.
bool is_unique_error(std::string_view error_text);
// The friendly text where a statement's error reports a failed UNIQUE constraint; any
// other error keeps its own text.
std::string map_unique_error(std::string error_text, std::string_view friendly);

// A stored value that cannot be read as the type asked for, naming its column.
std::string decode_error_text(std::string_view column, std::string_view problem);
std::string out_of_range_text(std::string_view column, int64_t value);

}  // namespace db
