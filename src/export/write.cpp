/*
 * Writes export bytes under a name built from the current Unix second and clears export part files
 * that a crash left behind. The bytes go into a PartFile beside the target, which is synced and
 * renamed over it.
 */
#include "export/write.h"

#include <regex>

#include <fmt/format.h>

#include "files/part_file.h"
#include "files/private_files.h"
#include "util/paths.h"
#include "util/unix_time.h"
#include "util/utf8.h"

namespace fs = std::filesystem;

namespace {

// What an export is named: the part files of one a crash left are told apart by it.
constexpr const char* kExportNamePattern = R"(sales-\d+\.(csv|pdf))";

}  // namespace

Result<std::string> write_export_at(const fs::path& folder, std::string_view extension,
                                    std::string_view bytes,
                                    std::chrono::system_clock::time_point now) {
  QV_CHECK(make_private_folder(folder));

  // A time that unix_secs rejects fails the export before any file is made.
  QV_TRY(uint64_t seconds, unix_secs(now));
  // Second 42 with extension csv gives sales-42.csv, and a second export in that second reuses the
  // name.
  const std::string name = fmt::format("sales-{}.{}", seconds, extension);
  const fs::path target = folder / name;

  QV_TRY(PartFile part, PartFile::make_beside(target, kOwnerOnlyFile));
  QV_CHECK(part.write(bytes));
  QV_CHECK(part.put_in_place(target));
  return lossy_utf8(target.native());
}

Result<std::string> write_export(const fs::path& folder, std::string_view extension,
                                 std::string_view bytes) {
  return write_export_at(folder, extension, bytes, std::chrono::system_clock::now());
}

fs::path export_folder(std::string_view db_path) {
  return sibling_dir(db_path, "exports");
}

void remove_left_exports(const fs::path& folder) {
  const std::regex export_name(kExportNamePattern);
  // Only a part whose target name fully matches the export pattern is removed, and other part
  // files in the folder are kept.
  remove_own_parts(folder, [&](const fs::path&, std::string_view target) {
    return std::regex_match(target.begin(), target.end(), export_name);
  });
}
