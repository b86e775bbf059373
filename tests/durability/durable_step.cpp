// One operation that puts a file in place, run by itself so that a test can preload a logger
// into it:
//   qv_durable_step backup <live database>
//   qv_durable_step restore <live database> <chosen database>
//   qv_durable_step export <folder>
// Prints "ok", or the operation's error text, and ends with 0 either way.

#include <cstdio>
#include <string>
#include <string_view>

#include "database/backup.h"
#include "database/restore.h"
#include "export/write.h"
#include "models/initial_data.h"

namespace {

template <class T>
std::string outcome(const Result<T>& r) {
  return r ? "ok" : r.error();
}

std::string run(int argc, char** argv) {
  const std::string_view step = argc > 1 ? argv[1] : "";
  if (step == "backup" && argc == 3) return outcome(create_backup(argv[2]));
  if (step == "restore" && argc == 4) return outcome(restore_backup(argv[2], argv[3]));
  if (step == "export" && argc == 3) return outcome(write_export(argv[2], "csv", "Sale\n1\n"));
  return "usage: qv_durable_step backup DB | restore DB CHOSEN | export FOLDER";
}

}  // namespace

int main(int argc, char** argv) {
  std::puts(run(argc, argv).c_str());
  return 0;
}
