/*
 * Checks the sales PDF export by parsing its bytes with qpdf and walking each page's content
 * stream. TextCollector records text objects, operators and embedded-font codes, and PenCollector
 * records where shaped runs leave the pen. Tests compare these against the positions that
 * expected_heads and row compute. The sample sales from sales, latin_sales and named_sales cover
 * the standard fonts, the embedded fallback subsets and strings that need PDF escapes.
 * SalesPdfFiles writes real files and runs the qpdf and pdftotext tools, skipping when they are
 * absent, to check syntax and what text extraction gives back.
 */
#include "export/pdf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QUtil.hh>

#include "embedded.h"
#include "export/embedded_font.h"
#include "export_fixture.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The cashier of every fifth sale; kNames lists it too, so the same text is checked both inside
// table rows and alone.
const std::string kLaoCashier = "ນ້ຳຕານ ກ່ຳ ຫຼວງ";
const std::string kLaoMethod = "ເງິນສົດ";

// Sale 1 on table 4 with a refund; every fifth sale by a Lao cashier, every seventh paid by
// a Lao method.
std::vector<RecentSale> sales(int count) {
  std::vector<RecentSale> out;
  for (int i = 1; i <= count; ++i) {
    // Odd ids are dine in with table i % 9 + 3, so sale 1 gets table 4 and sale 3 table 6; even
    // ids are takeaway with no table.
    const bool dine_in = i % 2 == 1;
    // Totals run 1001, 1002, … cents so every row differs (sale 1 prints 10.01), and only sale 1
    // carries the 250-cent refund; the other cashier's name has double quotes that a PDF string
    // must carry.
    out.push_back(sale(
        i, dine_in ? "Dine in" : "Takeaway",
        dine_in ? std::optional<TableNumber>(static_cast<TableNumber>(i % 9 + 3)) : std::nullopt,
        i % 5 == 0 ? kLaoCashier : "Bob \"The Boss\" Smith", i % 7 == 0 ? kLaoMethod : "Cash",
        1000 + i, i == 1 ? 250 : 0));
  }
  return out;
}

// Same ids, tables and amounts as sales(), but every name is plain Latin, so a page needs only the
// standard fonts /F1 and /F2.
std::vector<RecentSale> latin_sales(int count) {
  auto out = sales(count);
  for (RecentSale& s : out) {
    s.cashier = "Ann";
    s.payment_method = "Card";
  }
  return out;
}

// Names as staff type them, in each script that a font the program ships covers, with the
// characters a PDF string must escape; the four Lao words once came back reordered or split.
const std::vector<std::string> kNames = {
    "Nguyễn Thị Hồng",
    "Trần Văn Đức",
    "Łukasz Ślązak",
    "Zażółć Gęślą Jaźń",
    "Зоя Иванова",
    "Ёжик Щукин",
    "Σοφία Παπαδοπούλου",
    kLaoCashier,
    kLaoMethod,
    "ມື້ນີ້",
    "ທີ່ນີ້",
    "ປີ້ງປາ",
    "ປີ້ນ",
    "ສົມໃຈ ແກ້ວ",
    "ນ້ອຍ ພົມມະຈັນ",
    "ແສງ ດາວ",
    "ເຂົ້າໜຽວ",
    "ແກງໄກ່ ລາບໄກ່",
    "ເຝີງົວພິເສດ ໃສ່ຊີ້ນສຸກ",
    "ໂອນຜ່ານທະນາຄານ",
    "020 5555 ໑໒໓໔",
    "Sam\\",
    "Bob (the boss)",
    "a)b(c\\d",
};
// No font the program ships has Thai.
const std::string kThaiName = "สมชาย ใจดี";

// No payment method: a long name runs into that column, and text extraction would join them.
std::vector<RecentSale> named_sales(const std::vector<std::string>& names) {
  std::vector<RecentSale> out;
  for (const std::string& name : names)
    out.push_back(
        sale(static_cast<int64_t>(out.size()) + 1, "Takeaway", std::nullopt, name, "", 500, 0));
  return out;
}

// Points are 1/72 inch; rounding to thousandths of a millimetre lets layout values compare
// exactly, e.g. 595.276 points gives 210.
double mm(double points) {
  return std::round(points * 25.4 / 72.0 * 1000) / 1000;
}

// The texts of a page as its content stream draws them, shaped runs by the text their span
// carries, and the codes drawn in each embedded font.
class TextCollector : public QPDFObjectHandle::ParserCallbacks {
 public:
  // One entry per BT…ET text object, appended at its ET.
  std::vector<PdfText> texts;
  std::vector<std::string> operators;
  // The two-byte codes drawn by TJ, keyed by font resource name such as /F3.
  std::map<std::string, std::set<uint16_t>> codes;

  void handleObject(QPDFObjectHandle object) override {
    if (!object.isOperator()) {
      operands_.push_back(object);
      return;
    }
    const std::string op = object.getOperatorValue();
    operators.push_back(op);
    // A new text object starts empty, and its first font will set bold and size.
    if (op == "BT") {
      current_ = {};
      first_font_ = true;
    } else if (op == "Tf") {
      font_ = operands_.at(0).getName();
      // Only the first Tf of a text object sets the style: later ones switch to a fallback font
      // for a shaped run and would overwrite the row's bold and size. /F2 counts as bold.
      if (first_font_) {
        current_.bold = font_ == "/F2";
        current_.size = operands_.at(1).getNumericValue();
      }
      first_font_ = false;
    } else if (op == "Td") {
      current_.x_mm = mm(operands_.at(0).getNumericValue());
      current_.y_mm = mm(operands_.at(1).getNumericValue());
    } else if (op == "Tj") {
      // Standard-font strings are single-byte WinAnsi, so they are turned back into UTF-8 before
      // comparing with the input.
      current_.text += QUtil::win_ansi_to_utf8(operands_.at(0).getStringValue());
    } else if (op == "BDC" && operands_.at(0).getName() == "/Span") {
      // A /Span marked-content section carries its run's text as /ActualText; the TJ inside uses
      // that text, because glyph codes can't be read back as characters.
      actual_text_ = operands_.at(1).getKey("/ActualText").getUTF8Value();
    } else if (op == "EMC") {
      actual_text_.reset();
    } else if (op == "TJ") {
      // Shaped runs are drawn only in embedded fonts; the standard fonts use Tj.
      EXPECT_NE(font_, "/F1");
      EXPECT_NE(font_, "/F2");
      EXPECT_TRUE(actual_text_) << "a shaped run outside a span";
      current_.text += actual_text_.value_or("*");
      actual_text_ = "";  // a span's text once, however many pieces its glyphs are drawn in
      for (QPDFObjectHandle item : operands_.at(0).getArrayAsVector()) {
        if (!item.isString()) continue;
        const std::string bytes = item.getStringValue();
        // Identity-H codes are big-endian byte pairs; an odd trailing byte is ignored.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
          codes[font_].insert(static_cast<uint16_t>(static_cast<unsigned char>(bytes[i]) << 8 |
                                                    static_cast<unsigned char>(bytes[i + 1])));
      }
    } else if (op == "ET") {
      texts.push_back(current_);
    }
    // Operands belong only to the operator that follows them.
    operands_.clear();
  }
  void handleEOF() override {}

 private:
  std::vector<QPDFObjectHandle> operands_;
  PdfText current_;
  std::string font_;
  bool first_font_ = true;
  std::optional<std::string> actual_text_;
};

// Parses export bytes held in memory; pages keeps the page helpers in document order.
struct Document {
  QPDF pdf;
  std::vector<QPDFPageObjectHelper> pages;
  explicit Document(const std::string& bytes) {
    pdf.processMemoryFile("export.pdf", bytes.data(), bytes.size());
    pages = QPDFPageDocumentHelper(pdf).getAllPages();
  }
};

TextCollector page_texts(QPDFPageObjectHelper& page) {
  TextCollector collector;
  page.parseContents(&collector);
  return collector;
}

// The seven bold 10-point column heads at height y, with their left edges in millimetres.
std::vector<PdfText> expected_heads(double y) {
  std::vector<PdfText> heads;
  const std::pair<const char*, double> columns[] = {
      {"Sale", 10},     {"Date", 24},   {"Service", 64}, {"Cashier", 112},
      {"Payment", 148}, {"Total", 172}, {"Refund", 192}};
  for (const auto& [head, x] : columns) heads.push_back({x, y, true, 10, head});
  return heads;
}

// The seven 9-point cells of a sale at height y. The service gains " - Table n" when a table is
// set, and cents print as units and two digits, e.g. 1001 → 10.01. The refund is checked only for
// the 0 and 250 cents that sales() uses.
std::vector<PdfText> row(const RecentSale& s, double y) {
  return {{10, y, false, 9, std::to_string(s.id)},
          {24, y, false, 9, s.created_at},
          {64, y, false, 9,
           s.table_number ? s.service_type + " - Table " + std::to_string(*s.table_number)
                          : s.service_type},
          {112, y, false, 9, s.cashier},
          {148, y, false, 9, s.payment_method},
          {172, y, false, 9, fmt::format("{}.{:02}", s.total_cents / 100, s.total_cents % 100)},
          {192, y, false, 9, s.refunded_cents == 250 ? "2.50" : "0.00"}};
}

void append(std::vector<PdfText>& to, const std::vector<PdfText>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// 85 sales split 41 + 43 + 1. Page 1 also holds the heading, so it has 1 + 7 + 41×7 texts. Its
// rows step 6 mm down from 258, so the 41st sits at 258 − 40×6 = 18, while later pages start their
// rows at 273.
TEST(SalesPdfPages, PutsFortyOneRowsOnTheFirstPageAndFortyThreeOnEachLater) {
  const auto input = latin_sales(85);
  const auto pages = sales_pdf_pages(input);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].size(), 1 + 7 + 41 * 7u);
  EXPECT_EQ(pages[1].size(), 7 + 43 * 7u);
  EXPECT_EQ(pages[2].size(), 7 + 1 * 7u);
  EXPECT_DOUBLE_EQ(pages[0].back().y_mm, 18);
  EXPECT_DOUBLE_EQ(pages[1][7].y_mm, 273);
  EXPECT_DOUBLE_EQ(pages[1].back().y_mm, 273 - 42 * 6);
}

// Fifty sales split 41 + 9; page 2 repeats the heads at 279 and its rows start at 273.
TEST(SalesPdf, FiftySalesGiveTwoPagesAtTheirPlaces) {
  const auto input = latin_sales(50);
  const auto bytes = sales_pdf(input);
  ASSERT_TRUE(bytes) << bytes.error();
  Document doc(*bytes);
  ASSERT_EQ(doc.pages.size(), 2u);

  std::vector<PdfText> first = {{10, 279, true, 16, "Quorvanta - Recent Sales"}};
  append(first, expected_heads(264));
  for (int i = 0; i < 41; ++i) append(first, row(input[i], 258 - 6 * i));
  std::vector<PdfText> second = expected_heads(279);
  for (int i = 41; i < 50; ++i) append(second, row(input[i], 273 - 6 * (i - 41)));

  EXPECT_EQ(page_texts(doc.pages[0]).texts, first);
  EXPECT_EQ(page_texts(doc.pages[1]).texts, second);
  // No text needed a fallback font, so none is embedded.
  EXPECT_EQ(doc.pages[0].getObjectHandle().getKey("/Resources").getKey("/Font").getKeys(),
            (std::set<std::string>{"/F1", "/F2"}));
}

// Even an empty export draws the heading and the heads, on a single page.
TEST(SalesPdf, NoSalesGiveOnePageWithTheHeadingAndTheHeads) {
  const auto bytes = sales_pdf({});
  ASSERT_TRUE(bytes) << bytes.error();
  Document doc(*bytes);
  ASSERT_EQ(doc.pages.size(), 1u);
  std::vector<PdfText> expected = {{10, 279, true, 16, "Quorvanta - Recent Sales"}};
  append(expected, expected_heads(264));
  EXPECT_EQ(page_texts(doc.pages[0]).texts, expected);
}

// Each page's /Sales property must be the OCG at that page's index in the catalogue's /OCGs, the
// MediaBox must be A4 in points, and the content must open with BDC and close with EMC so every
// drawing sits inside the layer.
TEST(SalesPdf, EveryA4PageDrawsInItsOwnSalesLayer) {
  const auto bytes = sales_pdf(sales(50));
  ASSERT_TRUE(bytes) << bytes.error();
  Document doc(*bytes);
  QPDFObjectHandle layers = doc.pdf.getRoot().getKey("/OCProperties").getKey("/OCGs");
  ASSERT_EQ(layers.getArrayNItems(), 2);
  for (size_t i = 0; i < doc.pages.size(); ++i) {
    QPDFObjectHandle page = doc.pages[i].getObjectHandle();
    auto box = page.getKey("/MediaBox").getArrayAsVector();
    ASSERT_EQ(box.size(), 4u);
    EXPECT_NEAR(box[2].getNumericValue(), 595.276, 0.01);
    EXPECT_NEAR(box[3].getNumericValue(), 841.89, 0.01);

    QPDFObjectHandle layer = page.getKey("/Resources").getKey("/Properties").getKey("/Sales");
    EXPECT_EQ(layer.getKey("/Type").getName(), "/OCG");
    EXPECT_EQ(layer.getKey("/Name").getUTF8Value(), "Sales");
    EXPECT_EQ(layer.getObjGen(), layers.getArrayItem(static_cast<int>(i)).getObjGen());

    const auto ops = page_texts(doc.pages[i]).operators;
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops.front(), "BDC");
    EXPECT_EQ(ops.back(), "EMC");
  }
  EXPECT_EQ(doc.pdf.getTrailer().getKey("/Info").getKey("/Title").getUTF8Value(),
            "Quorvanta Sales Export");
}

// sales(10) gives sale 5 a Lao cashier, so /F4 must be a Type0 font with Identity-H encoding, a
// ToUnicode stream and an embedded TrueType subset whose base name carries a subset prefix.
TEST(SalesPdf, LaoIsWrittenInASubsetOfTheEmbeddedFontWithAToUnicodeMap) {
  const auto bytes = sales_pdf(sales(10));
  ASSERT_TRUE(bytes) << bytes.error();
  Document doc(*bytes);
  QPDFObjectHandle font =
      doc.pages[0].getObjectHandle().getKey("/Resources").getKey("/Font").getKey("/F4");
  EXPECT_EQ(font.getKey("/Subtype").getName(), "/Type0");
  EXPECT_EQ(font.getKey("/Encoding").getName(), "/Identity-H");
  EXPECT_TRUE(font.getKey("/ToUnicode").isStream());
  QPDFObjectHandle cid_font = font.getKey("/DescendantFonts").getArrayItem(0);
  EXPECT_EQ(cid_font.getKey("/Subtype").getName(), "/CIDFontType2");
  QPDFObjectHandle program = cid_font.getKey("/FontDescriptor").getKey("/FontFile2");
  ASSERT_TRUE(program.isStream());
  const size_t program_size = program.getStreamData()->getSize();
  EXPECT_GT(program_size, 0u);
  EXPECT_LT(program_size, 31136u / 2) << "a subset, not the whole font";
  EXPECT_TRUE(font.getKey("/BaseFont").getName().ends_with("+NotoSansLao-Regular"));

  // Row 5 is the first with a Lao cashier: Latin around it, the embedded font for the name.
  const auto texts = page_texts(doc.pages[0]).texts;
  // Index 8 skips the heading and the seven heads; sale 5 is row 4 at seven cells a row, and the
  // cashier is cell 3.
  EXPECT_EQ(texts.at(8 + 4 * 7 + 3).text, kLaoCashier);
}

// Where each shaped run leaves the pen, in thousandths of the font size: the widths the font
// dictionary gives its codes, less the adjustments between them.
class PenCollector : public QPDFObjectHandle::ParserCallbacks {
 public:
  // widths holds the /W widths of codes 1, 2, … in order.
  explicit PenCollector(std::vector<int64_t> widths) : widths_(std::move(widths)) {}
  std::map<std::string, int64_t> pen_by_text;

  void handleObject(QPDFObjectHandle object) override {
    if (!object.isOperator()) {
      operands_.push_back(object);
      return;
    }
    const std::string op = object.getOperatorValue();
    // Every span starts its pen at 0.
    if (op == "BDC" && operands_.at(0).getName() == "/Span") {
      text_ = operands_.at(1).getKey("/ActualText").getUTF8Value();
      pen_ = 0;
    } else if (op == "TJ") {
      for (QPDFObjectHandle item : operands_.at(0).getArrayAsVector()) {
        // A TJ number moves the next glyph left by that many thousandths, so it is subtracted.
        if (item.isNumber()) {
          pen_ -= std::lround(item.getNumericValue());
          continue;
        }
        const std::string bytes = item.getStringValue();
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
          const size_t code = size_t(static_cast<unsigned char>(bytes[i]) << 8 |
                                     static_cast<unsigned char>(bytes[i + 1]));
          // Codes start at 1; a code with no width in the list counts as 1000 instead of reading
          // past the end.
          pen_ += code >= 1 && code <= widths_.size() ? widths_[code - 1] : 1000;
        }
      }
    } else if (op == "EMC") {
      // Keyed by span text, so a later span with the same text replaces the earlier pen.
      pen_by_text[text_] = pen_;
    }
    operands_.clear();
  }
  void handleEOF() override {}

 private:
  std::vector<int64_t> widths_;  // of codes 1, 2, …
  std::vector<QPDFObjectHandle> operands_;
  std::string text_;
  int64_t pen_ = 0;
};

// A mark the font moves sideways over its base leaves the pen where the shaping put it: after
// the last glyph, at the sum of the shaped advances.
TEST(SalesPdf, AMarkMovedSidewaysLeavesThePenAtTheSumOfTheShapedAdvances) {
  const std::vector<std::string> names = {"ນ້ຳ", "ກີ່", "ປີ້ນ", "ເຂົ້າ", "ຫຼື້"};
  auto lao = EmbeddedFont::load(resources::lao_font_ttf());
  ASSERT_TRUE(lao) << lao.error();
  std::map<std::string, int64_t> shaped;
  bool moved_sideways = false;
  // Sums the advances that the embedded font's own shaping gives each name; the drawn pen must
  // reach the same value.
  for (const std::string& name : names) {
    auto glyphs = lao->shape(name);
    ASSERT_TRUE(glyphs) << glyphs.error();
    for (const EmbeddedFont::Glyph& g : *glyphs) {
      shaped[name] += g.advance;
      moved_sideways = moved_sideways || (g.x_offset != 0 && g.advance == 0);
    }
  }
  // Without such a mark, the comparison below would not exercise the sideways case.
  ASSERT_TRUE(moved_sideways) << "no mark of these names is moved sideways by the font";

  const auto bytes = sales_pdf(named_sales(names));
  ASSERT_TRUE(bytes) << bytes.error();
  Document doc(*bytes);
  QPDFObjectHandle font =
      doc.pages[0].getObjectHandle().getKey("/Resources").getKey("/Font").getKey("/F4");
  QPDFObjectHandle w = font.getKey("/DescendantFonts").getArrayItem(0).getKey("/W");
  // Widths are read assuming /W is a single list starting at code 1: [1 [w1 w2 …]].
  ASSERT_EQ(w.getArrayItem(0).getIntValue(), 1);
  std::vector<int64_t> widths;
  for (QPDFObjectHandle width : w.getArrayItem(1).getArrayAsVector())
    widths.push_back(width.getIntValue());
  PenCollector pens(std::move(widths));
  doc.pages[0].parseContents(&pens);
  for (const std::string& name : names) EXPECT_EQ(pens.pen_by_text[name], shaped[name]) << name;
}

// Each name comes back exactly from the text its spans carry, and every glyph drawn in an
// embedded font is one of that font's own, never its .notdef.
TEST(SalesPdf, NamesInEveryShippedScriptAreDrawnInTheirOwnGlyphs) {
  // Thai goes last; no shipped font covers it, so its row is checked only through the span text.
  std::vector<std::string> names = kNames;
  names.push_back(kThaiName);
  const auto bytes = sales_pdf(named_sales(names));
  ASSERT_TRUE(bytes) << bytes.error();
  Document doc(*bytes);
  ASSERT_EQ(doc.pages.size(), 1u);
  const TextCollector drawn = page_texts(doc.pages[0]);
  // Same indexing as above: eight texts before the rows, seven per row, cashier at cell 3.
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(drawn.texts.at(8 + 7 * i + 3).text, names[i]);

  QPDFObjectHandle fonts = doc.pages[0].getObjectHandle().getKey("/Resources").getKey("/Font");
  // Only the text subset /F3 and the Lao subset /F4 join the standard fonts, and TJ must draw
  // codes in exactly those two.
  EXPECT_EQ(fonts.getKeys(), (std::set<std::string>{"/F1", "/F2", "/F3", "/F4"}));
  EXPECT_TRUE(fonts.getKey("/F3").getKey("/BaseFont").getName().ends_with("+NotoSans-Regular"));
  EXPECT_TRUE(fonts.getKey("/F4").getKey("/BaseFont").getName().ends_with("+NotoSansLao-Regular"));
  EXPECT_EQ(drawn.codes.size(), 2u);
  for (const auto& [font, codes] : drawn.codes) {
    SCOPED_TRACE(font);
    QPDFObjectHandle cid_font = fonts.getKey(font).getKey("/DescendantFonts").getArrayItem(0);
    // The CIDToGIDMap gives a code's glyph id as two big-endian bytes at 2 × code; glyph id 0 is
    // .notdef, which draws an empty box.
    const auto map = cid_font.getKey("/CIDToGIDMap").getStreamData(qpdf_dl_all);
    const unsigned char* gids = map->getBuffer();
    for (uint16_t code : codes) {
      ASSERT_LT(2u * code + 1, map->getSize());
      EXPECT_NE(gids[2 * code] << 8 | gids[2 * code + 1], 0) << "code " << code;
    }
  }
}

// Each row comes back as one line with its seven texts in column order.
void expect_rows_in_order(const std::string& layout_text, const std::vector<RecentSale>& input) {
  std::vector<std::string> lines;
  std::istringstream in(layout_text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (const RecentSale& s : input) {
    // The id and a space pick the row, so sale 1 doesn't match the line of sale 10.
    const std::string id = std::to_string(s.id) + " ";
    auto line = std::find_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.starts_with(id); });
    ASSERT_NE(line, lines.end()) << "sale " << s.id;
    // Each cell is searched for after the end of the previous one, so cells out of column order
    // fail. An empty cell, like named_sales' payment, matches where the search stands.
    size_t at = 0;
    for (const PdfText& cell : row(s, 0)) {
      const size_t found = line->find(cell.text, at);
      ASSERT_NE(found, std::string::npos) << cell.text << " in: " << *line;
      at = found + cell.text.size();
    }
  }
}

// Each test writes into its own temporary folder, and all are skipped unless both tools are
// installed.
class SalesPdfFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_tool("qpdf") || !have_tool("pdftotext")) {
      GTEST_SKIP() << "qpdf and pdftotext (poppler-utils) are needed";
    }
  }
  TempFolder temp_{"qv-pdf"};
};

TEST_F(SalesPdfFiles, PassTheQpdfCheck) {
  // 0, 1 and 50 sales: a page with no rows, a single row, and two pages.
  for (int count : {0, 1, 50}) {
    const auto path = export_sales_pdf(temp_.path() / std::to_string(count), sales(count));
    ASSERT_TRUE(path) << path.error();
    EXPECT_EQ(fs::path(*path).extension(), ".pdf");
    // stderr is merged so a failure shows what qpdf reports.
    const auto check = run_command("qpdf --check " + shell_quoted(*path) + " 2>&1");
    EXPECT_TRUE(check.ok) << check.out;
    EXPECT_NE(check.out.find("No syntax or stream encoding errors"), std::string::npos);
  }
}

TEST_F(SalesPdfFiles, GiveBackEveryRowsTextsLaoIncluded) {
  const auto input = sales(50);
  const auto path = export_sales_pdf(temp_.path(), input);
  ASSERT_TRUE(path) << path.error();
  // -layout keeps each row on one line with its columns in order, which expect_rows_in_order
  // relies on.
  const auto text = run_command("pdftotext -layout -enc UTF-8 " + shell_quoted(*path) + " -");
  ASSERT_TRUE(text.ok);

  expect_rows_in_order(text.out, input);
  EXPECT_NE(text.out.find(kLaoCashier), std::string::npos);
  EXPECT_NE(text.out.find(kLaoMethod), std::string::npos);
}

// What a reader's search and copy see: each name whole, on its own line in reading order and
// in its row beside the other cells in the layout.
TEST_F(SalesPdfFiles, GiveBackEveryNameExactly) {
  std::vector<std::string> names = kNames;
  names.push_back(kThaiName);
  const auto input = named_sales(names);
  const auto path = export_sales_pdf(temp_.path(), input);
  ASSERT_TRUE(path) << path.error();
  const auto check = run_command("qpdf --check " + shell_quoted(*path) + " 2>&1");
  EXPECT_TRUE(check.ok) << check.out;

  // Without -layout, text comes out in reading order, so a name split into pieces or reordered
  // wouldn't appear as a whole line.
  const auto reading = run_command("pdftotext -enc UTF-8 " + shell_quoted(*path) + " -");
  ASSERT_TRUE(reading.ok);
  std::set<std::string> lines;
  std::istringstream in(reading.out);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  for (const std::string& name : names) EXPECT_TRUE(lines.contains(name)) << name;

  const auto layout = run_command("pdftotext -layout -enc UTF-8 " + shell_quoted(*path) + " -");
  ASSERT_TRUE(layout.ok);
  expect_rows_in_order(layout.out, input);
}

}  // namespace
