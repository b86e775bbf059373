#include "export/pdf.h"

#include <exception>

#include <fmt/format.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include "embedded.h"
#include "export/embedded_font.h"
#include "export/text_runs.h"
#include "export/write.h"
#include "models/enums.h"
#include "models/report.h"
#include "util/money.h"

namespace {

constexpr double kPageWidthMm = 210;
constexpr double kPageHeightMm = 297;
constexpr double kRowStepMm = 6;
constexpr double kLowestRowMm = 18;

struct Column {
  const char* head;
  double x_mm;
};
constexpr Column kColumns[] = {{"Sale", 10},     {"Date", 24},   {"Service", 64}, {"Cashier", 112},
                               {"Payment", 148}, {"Total", 172}, {"Refund", 192}};

double points(double mm) {
  return mm * 72.0 / 25.4;
}

void add_heads(std::vector<PdfText>& page, double y_mm) {
  for (const Column& column : kColumns) page.push_back({column.x_mm, y_mm, true, 10, column.head});
}

void add_row(std::vector<PdfText>& page, const RecentSale& sale, double y_mm) {
  const std::string texts[] = {std::to_string(sale.id),
                               sale.created_at,
                               service_with_table(sale.service_type, sale.table_number, " - "),
                               sale.cashier,
                               sale.payment_method,
                               format_cents_plain(sale.total_cents),
                               format_cents_plain(sale.refunded_cents)};
  for (size_t i = 0; i < std::size(kColumns); ++i) {
    page.push_back({kColumns[i].x_mm, y_mm, false, 9, texts[i]});
  }
}

// A literal string in the standard fonts' encoding.
std::string pdf_string(const std::string& bytes) {
  std::string out = "(";
  for (char c : bytes) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  out += ')';
  return out;
}

// Shaped glyphs as text operators: the pen follows the font's own widths, so each glyph's
// offset and any difference between the shaped advance and that width become adjustments,
// and vertical offsets (stacked marks) become text rise.
void append_glyphs(std::string& out, const EmbeddedFont& font,
                   const std::vector<EmbeddedFont::Glyph>& glyphs, double size) {
  int32_t rise = 0;
  int32_t pending = 0;
  out += '[';
  for (const EmbeddedFont::Glyph& glyph : glyphs) {
    if (glyph.y_offset != rise) {
      rise = glyph.y_offset;
      out += fmt::format("] TJ {:.3f} Ts [", rise * size / 1000.0);
    }
    const int32_t shift = pending + glyph.x_offset;
    if (shift != 0) out += fmt::format("{} ", -shift);
    out += fmt::format("<{:04X}>", glyph.code);
    pending = glyph.advance - font.width(glyph.code) - glyph.x_offset;
  }
  if (pending != 0) out += fmt::format(" {}", -pending);
  out += "] TJ";
  if (rise != 0) out += " 0 Ts";
  out += '\n';
}

// The fonts that show what the standard fonts cannot, in the order they are tried.
class FallbackFonts {
 public:
  static Result<FallbackFonts> load() {
    FallbackFonts f;
    for (auto ttf :
         {resources::text_font_ttf(), resources::lao_font_ttf(), resources::symbols_font_ttf()}) {
      QV_TRY(auto font, EmbeddedFont::load(ttf));
      f.fonts_.push_back(std::move(font));
    }
    return f;
  }

  // /F1 and /F2 are Helvetica and Helvetica-Bold; the fallbacks follow.
  static std::string resource(size_t index) { return fmt::format("/F{}", index + 3); }

  std::vector<FontCovers> covers() const {
    std::vector<FontCovers> out;
    for (const EmbeddedFont& font : fonts_)
      out.push_back([&font](char32_t c) { return font.covers(c); });
    return out;
  }

  EmbeddedFont& operator[](size_t index) { return fonts_[index]; }
  const std::vector<EmbeddedFont>& all() const { return fonts_; }

 private:
  std::vector<EmbeddedFont> fonts_;
};

// A shaped run inside a span that carries its text as written, so that search and copy give
// that text back whatever order or pieces the shaping left its glyphs in, and whatever stood in
// for characters that no font has.
Status append_shaped(std::string& out, EmbeddedFont& font, const TextRun& run, double size) {
  QV_TRY(auto glyphs, font.shape(run.stand_in.value_or(run.text)));
  out += "/Span << /ActualText ";
  out += QPDFObjectHandle::newString(QUtil::utf8_to_utf16(run.text)).unparse();
  out += " >> BDC\n";
  append_glyphs(out, font, glyphs, size);
  out += "EMC\n";
  return {};
}

Result<std::string> text_operators(const PdfText& text, FallbackFonts& fonts,
                                   const std::vector<FontCovers>& covers) {
  std::string out = fmt::format("BT\n{:.3f} {:.3f} Td\n", points(text.x_mm), points(text.y_mm));
  const std::string standard = text.bold ? "/F2" : "/F1";
  std::string current;
  for (const TextRun& run : split_runs(text.text, covers)) {
    const std::string wanted = run.font ? FallbackFonts::resource(*run.font) : standard;
    if (wanted != current) out += fmt::format("{} {} Tf\n", wanted, text.size);
    current = wanted;
    if (run.font) {
      QV_CHECK(append_shaped(out, fonts[*run.font], run, text.size));
    } else {
      out += pdf_string(run.text) + " Tj\n";
    }
  }
  out += "ET\n";
  return out;
}

// Each page's texts inside its layer's marked content.
Result<std::string> page_content(const std::vector<PdfText>& texts, FallbackFonts& fonts) {
  const std::vector<FontCovers> covers = fonts.covers();
  std::string out = "/OC /Sales BDC\n";
  for (const PdfText& text : texts) {
    QV_TRY(auto operators, text_operators(text, fonts, covers));
    out += operators;
  }
  out += "EMC\n";
  return out;
}

QPDFObjectHandle standard_font(QPDF& pdf, const char* name) {
  return pdf.makeIndirectObject(QPDFObjectHandle::parse(fmt::format(
      "<< /Type /Font /Subtype /Type1 /BaseFont /{} /Encoding /WinAnsiEncoding >>", name)));
}

std::string write_document(const std::vector<std::string>& contents,
                           const FallbackFonts& fallbacks) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
  fonts.replaceKey("/F1", standard_font(pdf, "Helvetica"));
  fonts.replaceKey("/F2", standard_font(pdf, "Helvetica-Bold"));
  for (size_t i = 0; i < fallbacks.all().size(); ++i)
    if (fallbacks.all()[i].used())
      fonts.replaceKey(FallbackFonts::resource(i), fallbacks.all()[i].write(pdf));

  QPDFPageDocumentHelper pages(pdf);
  QPDFObjectHandle layers = QPDFObjectHandle::newArray();
  for (const std::string& content : contents) {
    QPDFObjectHandle layer =
        pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /OCG /Name (Sales) >>"));
    layers.appendItem(layer);
    QPDFObjectHandle properties = QPDFObjectHandle::newDictionary();
    properties.replaceKey("/Sales", layer);
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
    resources.replaceKey("/Properties", properties);

    QPDFObjectHandle page =
        QPDFObjectHandle::parse(fmt::format("<< /Type /Page /MediaBox [0 0 {:.3f} {:.3f}] >>",
                                            points(kPageWidthMm), points(kPageHeightMm)));
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
    pages.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
  }

  QPDFObjectHandle defaults = QPDFObjectHandle::newDictionary();
  defaults.replaceKey("/Order", layers);
  QPDFObjectHandle optional_content = QPDFObjectHandle::newDictionary();
  optional_content.replaceKey("/OCGs", layers);
  optional_content.replaceKey("/D", defaults);
  pdf.getRoot().replaceKey("/OCProperties", optional_content);

  QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
  info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString("Quorvanta Sales Export"));
  pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));

  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.setDeterministicID(true);
  writer.write();
  auto buffer = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

}  // namespace

std::vector<std::vector<PdfText>> sales_pdf_pages(const std::vector<RecentSale>& sales) {
  std::vector<std::vector<PdfText>> pages(1);
  pages.back().push_back({10, 279, true, 16, "Quorvanta - Recent Sales"});
  add_heads(pages.back(), 264);
  double y = 258;
  for (const RecentSale& sale : sales) {
    if (y < kLowestRowMm) {
      pages.emplace_back();
      add_heads(pages.back(), 279);
      y = 273;
    }
    add_row(pages.back(), sale, y);
    y -= kRowStepMm;
  }
  return pages;
}

Result<std::string> sales_pdf(const std::vector<RecentSale>& sales) {
  QV_TRY(auto fonts, FallbackFonts::load());
  std::vector<std::string> contents;
  for (const auto& page : sales_pdf_pages(sales)) {
    QV_TRY(auto content, page_content(page, fonts));
    contents.push_back(std::move(content));
  }
  try {
    return write_document(contents, fonts);
  } catch (const std::exception& error) {
    return fail(error.what());
  }
}

Result<std::string> export_sales_pdf(const std::filesystem::path& folder,
                                     const std::vector<RecentSale>& sales) {
  QV_TRY(auto bytes, sales_pdf(sales));
  return write_export(folder, "pdf", bytes);
}
