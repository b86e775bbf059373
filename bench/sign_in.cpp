// Sign-in of a valid user beside one bare verification of the same stored hash: the
// difference is what the store adds around the hash (connection, query, row reading).
// Both run alternately in one loop so that the machine's load drifts over both alike.

#include <argon2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "database/access/statement.h"
#include "database/schema/migrations.h"
#include "database/setup_and_sign_in.h"
#include "models/user.h"
#include "security/password_hash.h"
#include "side_by_side.h"

namespace {

constexpr const char* kPassword = "correct horse";

struct SignInFile {
  std::filesystem::path dir;
  std::string path;
  std::string hash;

  SignInFile() {
    dir =
        std::filesystem::temp_directory_path() / ("qv-bench-sign-in-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    path = (dir / "quorvanta.db").string();
    auto conn = db::connect(path);
    if (!conn || !run_migrations(*conn)) std::abort();
    hash = hash_password(kPassword).value();
    if (!db::execute(*conn,
                     "INSERT INTO users (name, username, password_hash, role) VALUES (?, ?, ?, ?)",
                     {"Ann", "ann", hash, "staff"}))
      std::abort();
  }
  ~SignInFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_SignInBesideBareVerify(benchmark::State& state) {
  static const SignInFile f;
  run_side_by_side(
      state, "sign_in",
      [&] {
        auto user = sign_in(f.path, "ann", kPassword);
        if (!user) state.SkipWithError(user.error().text.c_str());
        benchmark::DoNotOptimize(user);
      },
      "verify",
      [&] {
        const int rc = argon2id_verify(f.hash.c_str(), kPassword, std::strlen(kPassword));
        if (rc != ARGON2_OK) state.SkipWithError(argon2_error_message(rc));
        benchmark::DoNotOptimize(rc);
      });
}

}  // namespace

BENCHMARK(BM_SignInBesideBareVerify)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_MAIN();
