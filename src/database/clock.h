#pragma once

#include <cstdint>

#include "util/result.h"

// Whole seconds since 1970-01-01 UTC by the system clock: the store's one reading of it.
Result<uint64_t> unix_now_secs();
