#include "export/text_runs.h"

#include <unicode/utf8.h>

#include <qpdf/QUtil.hh>

namespace {

std::string encode_utf8(UChar32 c) {
  char buffer[U8_MAX_LENGTH];
  int32_t length = 0;
  U8_APPEND_UNSAFE(buffer, length, c);
  return std::string(buffer, static_cast<size_t>(length));
}

}  // namespace

std::vector<TextRun> split_runs(std::string_view utf8) {
  std::vector<TextRun> runs;
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto length = static_cast<int32_t>(utf8.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c < 0) c = 0xFFFD;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) c = ' ';
    const std::string piece = encode_utf8(c);
    std::string win;
    bool standard = QUtil::utf8_to_win_ansi(piece, win, '?');
    if (c == ' ' && !runs.empty() && !runs.back().standard) standard = false;
    if (runs.empty() || runs.back().standard != standard) runs.push_back({standard, {}});
    runs.back().text += standard ? win : piece;
  }
  return runs;
}
