#pragma once

#include <sqlite3.h>

#include <cstdint>

// SQLite reads 'now' from the file system layer of the connection. While one of these lives,
// connections opened without naming a layer get the default one with its clock stopped at the
// moment set, so that a test chooses the day SQLite calls today.
class StoppedClock {
 public:
  explicit StoppedClock(int64_t unix_secs) {
    base_ = sqlite3_vfs_find(nullptr);
    layer_.vfs = *base_;
    layer_.vfs.zName = "stopped_clock";
    layer_.vfs.pNext = nullptr;
    layer_.vfs.xCurrentTimeInt64 = &Layer::now;
    set(unix_secs);
    sqlite3_vfs_register(&layer_.vfs, 1);
  }
  ~StoppedClock() {
    sqlite3_vfs_unregister(&layer_.vfs);
    sqlite3_vfs_register(base_, 1);
  }
  StoppedClock(const StoppedClock&) = delete;
  StoppedClock& operator=(const StoppedClock&) = delete;

  void set(int64_t unix_secs) { layer_.julian_ms = (unix_secs + kUnixEpochJulianSecs) * 1000; }

 private:
  // The Julian day number of 1970-01-01 00:00 UTC, in seconds.
  static constexpr int64_t kUnixEpochJulianSecs = 210866760000;

  // The copy of the default layer comes first, so SQLite's pointer to it is one to this.
  struct Layer {
    sqlite3_vfs vfs;
    int64_t julian_ms = 0;
    static int now(sqlite3_vfs* vfs, sqlite3_int64* out) {
      *out = reinterpret_cast<Layer*>(vfs)->julian_ms;
      return SQLITE_OK;
    }
  };
  sqlite3_vfs* base_ = nullptr;
  Layer layer_;
};
