// Resident memory over an evening of sign-ins: rounds of eight checkouts and one administrator
// sign-in, all on a thread pool as the program runs its tasks; the process's resident set
// after the first round and after the twentieth. Beside it the same process shape with the
// sign-in's hash done by a bare Argon2id verification, which takes its 19 MiB working memory
// from malloc. Each shape runs in a process of its own, forked before any thread starts.
// Goal: the sign-ins leave nothing behind (no growth from the first round to the twentieth).

#include <argon2.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "database/access/statement.h"
#include "database/checkout.h"
#include "database/initial_load.h"
#include "database/setup_and_sign_in.h"
#include "models/initial_data.h"
#include "models/user.h"
#include "security/password_hash.h"

namespace {

constexpr const char* kPassword = "correct horse";
constexpr int kRounds = 20;
constexpr int kCheckoutsPerRound = 8;

struct MemoryFile {
  std::filesystem::path dir;
  std::string path;
  std::string hash;

  MemoryFile() {
    dir = std::filesystem::temp_directory_path() /
          ("qv-bench-sign-in-memory-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    path = (dir / "quorvanta.db").string();
    if (!load_initial(path)) std::abort();
    hash = hash_password(kPassword).value();
    auto conn = db::connect(path);
    if (!conn || !db::execute(*conn,
                              "INSERT INTO users (name, username, password_hash, role) VALUES "
                              "('Ann', 'ann', ?, 'admin')",
                              {hash}))
      std::abort();
  }
  ~MemoryFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

double resident_mb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
  return 0;
}

CheckoutRequest cart() {
  CheckoutRequest req;
  req.cashier_user_id = 1;
  req.service_type = ServiceType::Takeaway;
  req.lines = {{.menu_item_id = 1, .quantity = 2, .unit_price_cents = 250},
               {.menu_item_id = 3, .quantity = 1, .unit_price_cents = 320}};
  req.totals.subtotal_cents = req.totals.total_cents = 820;
  return req;
}

struct Resident {
  double before = 0, after_first = 0, after_last = 0;
};

// The rounds in this process; `sign_in_once` is the round's sign-in.
Resident evening(const MemoryFile& f, const std::function<bool()>& sign_in_once) {
  QThreadPool pool;
  Resident r;
  r.before = resident_mb();
  std::atomic<bool> ok = true;
  for (int round = 1; round <= kRounds; ++round) {
    for (int i = 0; i < kCheckoutsPerRound; ++i)
      pool.start([&] {
        if (!checkout(f.path, cart())) ok = false;
      });
    pool.start([&] {
      if (!sign_in_once()) ok = false;
    });
    pool.waitForDone();
    if (round == 1) r.after_first = resident_mb();
  }
  r.after_last = resident_mb();
  if (!ok) std::fprintf(stderr, "a sign-in or checkout failed\n");
  return ok ? r : Resident{};
}

// Runs `evening` in a child process and reads its figures back through a pipe.
Resident in_child(const MemoryFile& f, const std::function<bool()>& sign_in_once) {
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const Resident r = evening(f, sign_in_once);
    (void)!write(fds[1], &r, sizeof r);
    _exit(0);
  }
  close(fds[1]);
  Resident r;
  if (read(fds[0], &r, sizeof r) != sizeof r) r = {};
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return r;
}

void BM_ResidentMemoryOverSignIns(benchmark::State& state) {
  static const MemoryFile f;
  Resident program, bare;
  for (auto _ : state) {
    program = in_child(f, [&] { return sign_in(f.path, "ann", kPassword).has_value(); });
    bare = in_child(f, [&] {
      return argon2id_verify(f.hash.c_str(), kPassword, std::strlen(kPassword)) == ARGON2_OK;
    });
  }
  state.counters["sign_in_before_MB"] = program.before;
  state.counters["sign_in_after_1_MB"] = program.after_first;
  state.counters["sign_in_after_20_MB"] = program.after_last;
  state.counters["bare_before_MB"] = bare.before;
  state.counters["bare_after_1_MB"] = bare.after_first;
  state.counters["bare_after_20_MB"] = bare.after_last;
  std::printf(
      "resident MB before / after 1 / after 20 rounds: sign-in %.1f / %.1f / %.1f, bare Argon2id "
      "%.1f / %.1f / %.1f (goal: no growth after the first)\n",
      program.before, program.after_first, program.after_last, bare.before, bare.after_first,
      bare.after_last);
}

}  // namespace

BENCHMARK(BM_ResidentMemoryOverSignIns)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
