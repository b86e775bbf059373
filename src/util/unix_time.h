#pragma once

#include <chrono>
#include <cstdint>

#include "util/result.h"

// Whole seconds since 1970-01-01 UTC at that reading of the system clock; a clock set before
// then is refused. The reading is the caller's: nothing here reads the clock.
Result<uint64_t> unix_secs(std::chrono::system_clock::time_point at);
