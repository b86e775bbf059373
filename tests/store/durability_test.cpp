// The order in which a backup, a restore and an export reach the disk, seen from a child
// process with a logger of its writes, syncs and renames preloaded: each file put in place is
// synced after its last write and before the rename that puts it there, and the folder that
// holds it after that rename, so that a power cut leaves the old file or the whole new one.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "store/backup_fixture.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

struct Call {
  std::string what;  // "write", "sync" or "rename"
  std::string path;
  std::string to;  // a rename's new name
};

std::vector<Call> calls_in(const fs::path& log) {
  std::vector<Call> out;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    Call c;
    std::getline(fields, c.what, '\t');
    std::getline(fields, c.path, '\t');
    std::getline(fields, c.to, '\t');
    out.push_back(std::move(c));
  }
  return out;
}

// Runs the step in a child with the logger preloaded, writing to `log`, and the sync of
// `refused` failing when one is given; gives what it printed.
std::string run_logged(const std::vector<std::string>& args, const fs::path& log,
                       const fs::path& refused = {}) {
  std::vector<std::string> env_texts = {std::string("LD_PRELOAD=") + QV_SYNC_LOG_PRELOAD,
                                        "QV_SYNC_LOG=" + log.string()};
  if (!refused.empty()) env_texts.push_back("QV_SYNC_REFUSE=" + refused.string());
  std::vector<char*> env;
  for (std::string& e : env_texts) env.push_back(e.data());
  for (char** e = environ; *e; ++e)
    if (!std::string_view(*e).starts_with("LD_PRELOAD=")) env.push_back(*e);
  env.push_back(nullptr);
  std::vector<std::string> arg_texts = {QV_DURABLE_STEP};
  arg_texts.insert(arg_texts.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : arg_texts) argv.push_back(a.data());
  argv.push_back(nullptr);

  const fs::path printed = fs::path(log) += ".out";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, printed.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return "not started";
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the step ended with status " + std::to_string(status);
  std::string out = bytes_of(printed);
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// What happened to the file put in place in `folder` under a name starting with `prefix`, from
// the last write of its part file up to the first call on the folder or a file in it after the
// rename, each kind of call once in a row: "write part, sync part, rename, sync folder" when it
// reached the disk in order.
std::string order_of(const std::vector<Call>& calls, const fs::path& folder,
                     const std::string& prefix) {
  std::optional<size_t> renamed;
  for (size_t i = 0; i < calls.size(); ++i) {
    const fs::path to = calls[i].to;
    if (calls[i].what == "rename" && to.parent_path() == folder &&
        to.filename().string().starts_with(prefix))
      renamed = i;
  }
  if (!renamed) return "never renamed into place";
  const std::string part = calls[*renamed].path;
  size_t from = 0;
  for (size_t i = 0; i < *renamed; ++i)
    if (calls[i].what == "write" && calls[i].path == part) from = i;
  std::vector<std::string> seen;
  const auto note = [&](const std::string& what) {
    if (seen.empty() || seen.back() != what) seen.push_back(what);
  };
  for (size_t i = from; i < *renamed; ++i)
    if (calls[i].path == part) note(calls[i].what + " part");
  note("rename");
  // Nothing more is written into the folder before the rename has reached the disk.
  for (size_t i = *renamed + 1; i < calls.size(); ++i) {
    if (calls[i].path == folder.string()) {
      note(calls[i].what + " folder");
      break;
    }
    if (fs::path(calls[i].path).parent_path() == folder) {
      note(calls[i].what + " in folder");
      break;
    }
  }
  std::string out;
  for (const std::string& s : seen) out += (out.empty() ? "" : ", ") + s;
  return out;
}

class DurabilityTest : public BackupTest {
 protected:
  // Apart from the folders watched, so that the child's own output is not among their calls.
  fs::path log() const { return logs_.path() / "calls.log"; }
  // The folder as the system names it, which is how the logger names what it sees.
  fs::path real(const fs::path& p) const { return fs::weakly_canonical(p); }

  TempFolder logs_{"qv-calls"};
};

TEST_F(DurabilityTest, EveryFilePutInPlaceIsSyncedBeforeItsRenameAndItsFolderAfter) {
  const std::string chosen = other_database("chosen.db", "Chosen");
  struct Target {
    fs::path folder;
    std::string prefix;
  };
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::vector<Target> targets;
  } cases[] = {
      {"backup", {"backup", path_}, {{backups(), "quorvanta-v"}}},
      {"restore",
       {"restore", path_, chosen},
       {{dir_, "quorvanta.db"}, {backups(), "pre-restore-"}}},
      {"export", {"export", (dir_ / "exports").string()}, {{dir_ / "exports", "sales-"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(log());
    ASSERT_EQ(run_logged(c.args, log()), "ok");
    const std::vector<Call> calls = calls_in(log());
    ASSERT_FALSE(calls.empty()) << "nothing was logged: the logger was not preloaded";
    for (const Target& t : c.targets)
      EXPECT_EQ(order_of(calls, real(t.folder), t.prefix),
                "write part, sync part, rename, sync folder")
          << t.folder << " " << t.prefix;
  }
}

// A name that never reached the disk is no file put in place: the step fails with the system's
// text instead of reporting success.
TEST_F(DurabilityTest, AFolderThatCannotBeSyncedFailsTheStep) {
  const std::string chosen = other_database("chosen.db", "Chosen");
  const std::string io_error = std::make_error_code(std::errc::io_error).message();
  const struct {
    const char* name;
    std::vector<std::string> args;
    fs::path refused;
  } cases[] = {
      {"backup", {"backup", path_}, backups()},
      {"restore's safety copy", {"restore", path_, chosen}, backups()},
      {"export", {"export", (dir_ / "exports").string()}, dir_ / "exports"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(c.refused);
    EXPECT_EQ(run_logged(c.args, log(), real(c.refused)), io_error);
  }
}

}  // namespace
