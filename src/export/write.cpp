#include "export/write.h"

#include <random>

#include <fmt/format.h>

#include "files/part_file.h"
#include "files/private_files.h"
#include "util/paths.h"
#include "util/unix_time.h"
#include "util/utf8.h"

namespace fs = std::filesystem;

namespace {

// Fresh names beside the final one, which no other writer can hold once the part is made.
constexpr int kNameTries = 17;

PartNames part_names(const fs::path& folder, const std::string& name) {
  return [folder, name](int) {
    return folder / fmt::format(".{}.{:08x}.tmp", name, std::random_device{}());
  };
}

}  // namespace

Result<std::string> write_export_at(const fs::path& folder, std::string_view extension,
                                    std::string_view bytes,
                                    std::chrono::system_clock::time_point now) {
  QV_CHECK(make_private_folder(folder));

  QV_TRY(uint64_t seconds, unix_secs(now));
  const std::string name = fmt::format("sales-{}.{}", seconds, extension);
  const fs::path target = folder / name;

  QV_TRY(PartFile part, PartFile::make(part_names(folder, name), kNameTries, kOwnerOnlyFile));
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
