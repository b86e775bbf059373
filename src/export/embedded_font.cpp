#include "export/embedded_font.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>
#include <qpdf/QUtil.hh>

namespace {

template <class T, void (*destroy)(T*)>
struct HbDeleter {
  void operator()(T* p) const { destroy(p); }
};
using BlobPtr = std::unique_ptr<hb_blob_t, HbDeleter<hb_blob_t, hb_blob_destroy>>;
using FacePtr = std::unique_ptr<hb_face_t, HbDeleter<hb_face_t, hb_face_destroy>>;
using FontPtr = std::unique_ptr<hb_font_t, HbDeleter<hb_font_t, hb_font_destroy>>;
using BufferPtr = std::unique_ptr<hb_buffer_t, HbDeleter<hb_buffer_t, hb_buffer_destroy>>;
using InputPtr =
    std::unique_ptr<hb_subset_input_t, HbDeleter<hb_subset_input_t, hb_subset_input_destroy>>;
using PlanPtr =
    std::unique_ptr<hb_subset_plan_t, HbDeleter<hb_subset_plan_t, hb_subset_plan_destroy>>;

std::string hex4(uint32_t value) {
  return fmt::format("{:04X}", value);
}

// UTF-16BE in hex, as a ToUnicode map wants its targets.
std::string utf16_hex(const std::string& utf8) {
  std::string utf16 = QUtil::utf8_to_utf16(utf8);
  if (utf16.starts_with("\xFE\xFF")) utf16.erase(0, 2);
  std::string out;
  for (unsigned char byte : utf16) out += fmt::format("{:02X}", byte);
  return out;
}

int16_t read_int16(const char* data) {
  return static_cast<int16_t>((static_cast<unsigned char>(data[0]) << 8) |
                              static_cast<unsigned char>(data[1]));
}

}  // namespace

struct EmbeddedFont::Face {
  BlobPtr blob;
  FacePtr face;
  FontPtr font;
  int32_t upem = 1000;
  std::string postscript_name;
};

Result<EmbeddedFont> EmbeddedFont::load(std::span<const unsigned char> ttf) {
  auto face = std::make_shared<Face>();
  face->blob.reset(hb_blob_create(reinterpret_cast<const char*>(ttf.data()),
                                  static_cast<unsigned>(ttf.size()), HB_MEMORY_MODE_READONLY,
                                  nullptr, nullptr));
  face->face.reset(hb_face_create(face->blob.get(), 0));
  if (hb_face_get_glyph_count(face->face.get()) == 0)
    return fail("The embedded font is unreadable");
  face->font.reset(hb_font_create(face->face.get()));
  face->upem = static_cast<int32_t>(hb_face_get_upem(face->face.get()));
  hb_font_set_scale(face->font.get(), face->upem, face->upem);

  char name[128] = {};
  unsigned size = sizeof name;
  hb_ot_name_get_utf8(face->face.get(), HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size,
                      name);
  face->postscript_name = size > 0 ? std::string(name, size) : "EmbeddedFont";
  return EmbeddedFont(std::move(face));
}

bool EmbeddedFont::covers(char32_t c) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(face_->font.get(), c, &glyph) && glyph != 0;
}

int32_t EmbeddedFont::thousandths(int32_t font_units) const {
  return static_cast<int32_t>(std::lround(font_units * 1000.0 / face_->upem));
}

uint16_t EmbeddedFont::code_for(uint32_t glyph, std::string text) {
  auto key = std::make_pair(glyph, std::move(text));
  if (auto found = code_of_.find(key); found != code_of_.end()) return found->second;
  const auto advance = hb_font_get_glyph_h_advance(face_->font.get(), glyph);
  codes_.push_back({glyph, key.second, thousandths(advance)});
  const auto code = static_cast<uint16_t>(codes_.size());
  code_of_.emplace(std::move(key), code);
  return code;
}

Result<std::vector<EmbeddedFont::Glyph>> EmbeddedFont::shape(std::string_view text) {
  BufferPtr buffer(hb_buffer_create());
  const auto length = static_cast<int>(text.size());
  hb_buffer_add_utf8(buffer.get(), text.data(), length, 0, length);
  hb_buffer_guess_segment_properties(buffer.get());
  // Character-level clusters keep marks apart from their base, so most glyphs stand for one
  // character each.
  hb_buffer_set_cluster_level(buffer.get(), HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
  hb_shape(face_->font.get(), buffer.get(), nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer.get(), &count);

  std::set<uint32_t> starts;
  for (unsigned i = 0; i < count; ++i) starts.insert(info[i].cluster);
  auto cluster_text = [&](uint32_t start) {
    auto next = starts.upper_bound(start);
    const uint32_t end = next == starts.end() ? static_cast<uint32_t>(text.size()) : *next;
    return std::string(text.substr(start, end - start));
  };

  if (codes_.size() + count >= 0xFFFF)
    return fail("Too many different characters for the PDF font");
  // One glyph of each cluster stands for its whole text and the others for none, so that a
  // character split into several glyphs comes back once. It is the widest one: text placed on
  // a zero-width mark would leave a gap that text extraction reads as a space.
  std::vector<bool> carries(count, false);
  for (unsigned start = 0; start < count;) {
    unsigned end = start;
    unsigned widest = start;
    while (end < count && info[end].cluster == info[start].cluster) {
      if (pos[end].x_advance > pos[widest].x_advance) widest = end;
      ++end;
    }
    carries[widest] = true;
    start = end;
  }
  std::vector<Glyph> glyphs;
  glyphs.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    const uint16_t code =
        code_for(info[i].codepoint, carries[i] ? cluster_text(info[i].cluster) : std::string());
    glyphs.push_back({code, thousandths(pos[i].x_offset), thousandths(pos[i].y_offset),
                      thousandths(pos[i].x_advance)});
  }
  return glyphs;
}

QPDFObjectHandle EmbeddedFont::write(QPDF& pdf) const {
  InputPtr input(hb_subset_input_create_or_fail());
  if (!input) throw std::runtime_error("Could not subset the embedded font");
  hb_set_t* glyph_set = hb_subset_input_glyph_set(input.get());
  for (const Code& code : codes_) hb_set_add(glyph_set, code.glyph);
  hb_set_t* drop = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (hb_tag_t tag :
       {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F')}) {
    hb_set_add(drop, tag);
  }
  PlanPtr plan(hb_subset_plan_create_or_fail(face_->face.get(), input.get()));
  if (!plan) throw std::runtime_error("Could not subset the embedded font");
  FacePtr subset(hb_subset_plan_execute_or_fail(plan.get()));
  if (!subset) throw std::runtime_error("Could not subset the embedded font");
  const hb_map_t* new_glyph = hb_subset_plan_old_to_new_glyph_mapping(plan.get());

  BlobPtr program(hb_face_reference_blob(subset.get()));
  unsigned program_size = 0;
  const char* program_data = hb_blob_get_data(program.get(), &program_size);

  // A subset's name carries a tag of six capitals that differs with the glyphs it holds.
  uint32_t hash = 2166136261u;
  for (const Code& code : codes_) hash = (hash ^ code.glyph) * 16777619u;
  std::string tag;
  for (int i = 0; i < 6; ++i, hash /= 26) tag += static_cast<char>('A' + hash % 26);
  const std::string base_font = "/" + tag + "+" + face_->postscript_name;

  std::string cid_to_gid(2 * (codes_.size() + 1), '\0');
  std::string widths;
  for (size_t i = 0; i < codes_.size(); ++i) {
    const uint32_t gid = hb_map_get(new_glyph, codes_[i].glyph);
    cid_to_gid[2 * (i + 1)] = static_cast<char>((gid >> 8) & 0xFF);
    cid_to_gid[2 * (i + 1) + 1] = static_cast<char>(gid & 0xFF);
    widths += fmt::format("{} ", codes_[i].width);
  }

  std::string mappings;
  std::vector<std::string> lines;
  for (size_t i = 0; i < codes_.size(); ++i) {
    if (codes_[i].text.empty()) continue;
    lines.push_back(
        fmt::format("<{}> <{}>\n", hex4(static_cast<uint32_t>(i + 1)), utf16_hex(codes_[i].text)));
  }
  for (size_t i = 0; i < lines.size(); i += 100) {
    const size_t n = std::min<size_t>(100, lines.size() - i);
    mappings += fmt::format("{} beginbfchar\n", n);
    for (size_t j = i; j < i + n; ++j) mappings += lines[j];
    mappings += "endbfchar\n";
  }
  const std::string to_unicode = fmt::format(
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n{}"
      "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n",
      mappings);

  hb_blob_t* head = hb_face_reference_table(face_->face.get(), HB_TAG('h', 'e', 'a', 'd'));
  unsigned head_size = 0;
  const char* head_data = hb_blob_get_data(head, &head_size);
  int32_t box[4] = {0, 0, 0, 0};
  if (head_size >= 44) {
    for (int i = 0; i < 4; ++i) box[i] = thousandths(read_int16(head_data + 36 + 2 * i));
  }
  hb_blob_destroy(head);
  hb_position_t ascender = 0, descender = 0, cap_height = 0;
  hb_ot_metrics_get_position_with_fallback(face_->font.get(), HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER,
                                           &ascender);
  hb_ot_metrics_get_position_with_fallback(face_->font.get(),
                                           HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &descender);
  hb_ot_metrics_get_position_with_fallback(face_->font.get(), HB_OT_METRICS_TAG_CAP_HEIGHT,
                                           &cap_height);

  QPDFObjectHandle font_file =
      QPDFObjectHandle::newStream(&pdf, std::string(program_data, program_size));
  font_file.getDict().replaceKey(
      "/Length1", QPDFObjectHandle::newInteger(static_cast<long long>(program_size)));
  QPDFObjectHandle descriptor = pdf.makeIndirectObject(QPDFObjectHandle::parse(fmt::format(
      "<< /Type /FontDescriptor /FontName {} /Flags 4 /FontBBox [{} {} {} {}] /ItalicAngle 0 "
      "/Ascent {} /Descent {} /CapHeight {} /StemV 80 >>",
      base_font, box[0], box[1], box[2], box[3], thousandths(ascender), thousandths(descender),
      thousandths(cap_height))));
  descriptor.replaceKey("/FontFile2", font_file);

  QPDFObjectHandle descendant = pdf.makeIndirectObject(QPDFObjectHandle::parse(
      fmt::format("<< /Type /Font /Subtype /CIDFontType2 /BaseFont {} "
                  "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                  "/DW 1000 /W [1 [{}]] >>",
                  base_font, widths)));
  descendant.replaceKey("/FontDescriptor", descriptor);
  descendant.replaceKey("/CIDToGIDMap", QPDFObjectHandle::newStream(&pdf, cid_to_gid));

  QPDFObjectHandle font = pdf.makeIndirectObject(QPDFObjectHandle::parse(fmt::format(
      "<< /Type /Font /Subtype /Type0 /BaseFont {} /Encoding /Identity-H >>", base_font)));
  font.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({descendant}));
  font.replaceKey("/ToUnicode", QPDFObjectHandle::newStream(&pdf, to_unicode));
  return font;
}
