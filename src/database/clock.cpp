#include "database/clock.h"

#include <chrono>

#include "util/unix_time.h"

Result<uint64_t> unix_now_secs() {
  return unix_secs(std::chrono::system_clock::now());
}
