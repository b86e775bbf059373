/*
 * Converts a clock reading to whole Unix seconds, failing for readings before the epoch.
 */
#include "util/unix_time.h"

Result<uint64_t> unix_secs(std::chrono::system_clock::time_point at) {
  const auto since = at.time_since_epoch();
  if (since.count() < 0) return fail("second time provided was later than self");
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}
