#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "util/result.h"

// Text the standard fonts cannot show (Lao, Vietnamese, Cyrillic…): shaped with HarfBuzz so that
// marks sit where the font puts them, and written as a Type0 font whose program is a subset of
// one of the program's TrueType fonts. Each glyph gets a code of its own for every text it
// stands for, so that the ToUnicode map gives each piece of text back, whatever the shaping did.
class EmbeddedFont {
 public:
  // One shaped glyph: its code in the PDF font and where it goes, in thousandths of the font
  // size; the pen moves by `advance` after it.
  struct Glyph {
    uint16_t code = 0;
    int32_t x_offset = 0;
    int32_t y_offset = 0;
    int32_t advance = 0;
  };

  static Result<EmbeddedFont> load(std::span<const unsigned char> ttf);

  // Whether the font has a glyph of its own for the character.
  bool covers(char32_t c) const;

  // Shapes one line (UTF-8) and registers its glyphs for the subset.
  Result<std::vector<Glyph>> shape(std::string_view text);

  // The glyph's own width as the PDF font dictionary gives it, in thousandths.
  int32_t width(uint16_t code) const { return codes_.at(code - 1).width; }

  bool used() const { return !codes_.empty(); }

  // The Type0 font dictionary with its descendant font, descriptor, subset program and ToUnicode
  // map; throws as qpdf does.
  QPDFObjectHandle write(QPDF& pdf) const;

 private:
  struct Face;
  struct Code {
    uint32_t glyph = 0;
    std::string text;
    int32_t width = 0;
  };

  explicit EmbeddedFont(std::shared_ptr<Face> face) : face_(std::move(face)) {}
  uint16_t code_for(uint32_t glyph, std::string text);
  int32_t thousandths(int32_t font_units) const;

  std::shared_ptr<Face> face_;
  std::vector<Code> codes_;  // code n is codes_[n - 1]
  std::map<std::pair<uint32_t, std::string>, uint16_t> code_of_;
};
