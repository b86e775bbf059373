#include "printer/escpos.h"

#include <cstdint>

#include <fmt/format.h>

#include "util/utf8.h"

namespace escpos {
namespace {

constexpr std::string_view kEsc = "\x1b";
constexpr std::string_view kGs = "\x1d";

// Control characters inside a text would reach the printer as commands of their own (a cut, a
// code page switch), so such text is not sent.
std::optional<std::string> refusal_of(std::string_view text) {
  if (!is_valid_utf8(text)) return std::string("Input error: text is not valid UTF-8");
  if (const auto control = first_control_character(text))
    return fmt::format("Input error: control character U+{:04X} cannot be printed",
                       static_cast<uint32_t>(*control));
  return std::nullopt;
}

}  // namespace

Commands& Commands::initialise() {
  bytes_.append(kEsc).append("@");
  return *this;
}

Commands& Commands::justify(Justify j) {
  bytes_.append(kEsc).append("a").push_back(static_cast<char>(j));
  return *this;
}

Commands& Commands::bold(bool on) {
  bytes_.append(kEsc).append("E").push_back(on ? '\x01' : '\x00');
  return *this;
}

Commands& Commands::print_and_feed() {
  bytes_.append(kEsc).append("d\x01");
  return *this;
}

Commands& Commands::write_line(std::string_view text) {
  if (!refusal_) refusal_ = refusal_of(text);
  bytes_.append(text);
  return print_and_feed();
}

Commands& Commands::full_cut() {
  bytes_.append(kGs).append("VA").push_back('\x00');
  return *this;
}

Result<std::string_view> Commands::queued() const {
  if (refusal_) return fail(*refusal_);
  return std::string_view(bytes_);
}

Status Commands::cut(Connection& to) {
  full_cut();
  QV_TRY(const std::string_view bytes, queued());
  return to.send_all(bytes);
}

}  // namespace escpos
