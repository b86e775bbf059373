#pragma once

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

// SQLite's busy handler sleeps through the file system layer of the connection. While one of
// these lives, connections opened without naming a layer get the default one, counting those
// sleeps: the sign that a connection is waiting for a lock another holds, whatever the speed
// of the machine. Told not to sleep, each wait takes no time, so that a busy timeout runs out
// at once: a lock held elsewhere fails a statement as it would after its five seconds.
class BusyWaits {
 public:
  explicit BusyWaits(bool sleep = true) {
    layer_.sleep_for_real = sleep;
    layer_.base = sqlite3_vfs_find(nullptr);
    layer_.vfs = *layer_.base;
    layer_.vfs.zName = "busy_waits";
    layer_.vfs.pNext = nullptr;
    layer_.vfs.xSleep = &Layer::sleep;
    sqlite3_vfs_register(&layer_.vfs, 1);
  }
  ~BusyWaits() {
    sqlite3_vfs_unregister(&layer_.vfs);
    sqlite3_vfs_register(layer_.base, 1);
  }
  BusyWaits(const BusyWaits&) = delete;
  BusyWaits& operator=(const BusyWaits&) = delete;

  int sleeps() const { return layer_.sleeps.load(); }
  // Returns once a connection has slept waiting, or `gave_up` holds.
  template <class Done>
  void wait_for_a_waiter(const Done& gave_up) const {
    while (sleeps() == 0 && !gave_up()) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }

 private:
  // The copy of the default layer comes first, so SQLite's pointer to it is one to this.
  struct Layer {
    sqlite3_vfs vfs;
    sqlite3_vfs* base = nullptr;
    std::atomic<int> sleeps = 0;
    bool sleep_for_real = true;
    static int sleep(sqlite3_vfs* vfs, int microseconds) {
      auto* layer = reinterpret_cast<Layer*>(vfs);
      ++layer->sleeps;
      if (!layer->sleep_for_real) return microseconds;
      return layer->base->xSleep(layer->base, microseconds);
    }
  };
  Layer layer_;
};
