#include "export/pdf.h"

#include <exception>

#include <fmt/format.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "embedded.h"
#include "export/embedded_font.h"
#include "export/sale_text.h"
#include "export/text_runs.h"
#include "export/write.h"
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
                               service_text(sale),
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

// Resource names: /F1 Helvetica, /F2 Helvetica-Bold, /F3 the embedded font.
Result<std::string> text_operators(const PdfText& text, EmbeddedFont& font) {
  std::string out = fmt::format("BT\n{:.3f} {:.3f} Td\n", points(text.x_mm), points(text.y_mm));
  const char* standard = text.bold ? "/F2" : "/F1";
  const char* current = nullptr;
  for (const TextRun& run : split_runs(text.text)) {
    const char* wanted = run.standard ? standard : "/F3";
    if (wanted != current) out += fmt::format("{} {} Tf\n", wanted, text.size);
    current = wanted;
    if (run.standard) {
      out += pdf_string(run.text) + " Tj\n";
    } else {
      QV_TRY(auto glyphs, font.shape(run.text));
      append_glyphs(out, font, glyphs, text.size);
    }
  }
  out += "ET\n";
  return out;
}

// Each page's texts inside its layer's marked content.
Result<std::string> page_content(const std::vector<PdfText>& texts, EmbeddedFont& font) {
  std::string out = "/OC /Sales BDC\n";
  for (const PdfText& text : texts) {
    QV_TRY(auto operators, text_operators(text, font));
    out += operators;
  }
  out += "EMC\n";
  return out;
}

QPDFObjectHandle standard_font(QPDF& pdf, const char* name) {
  return pdf.makeIndirectObject(QPDFObjectHandle::parse(fmt::format(
      "<< /Type /Font /Subtype /Type1 /BaseFont /{} /Encoding /WinAnsiEncoding >>", name)));
}

std::string write_document(const std::vector<std::string>& contents, const EmbeddedFont& font) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
  fonts.replaceKey("/F1", standard_font(pdf, "Helvetica"));
  fonts.replaceKey("/F2", standard_font(pdf, "Helvetica-Bold"));
  if (font.used()) fonts.replaceKey("/F3", font.write(pdf));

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
  QV_TRY(auto font, EmbeddedFont::load(resources::lao_font_ttf()));
  std::vector<std::string> contents;
  for (const auto& page : sales_pdf_pages(sales)) {
    QV_TRY(auto content, page_content(page, font));
    contents.push_back(std::move(content));
  }
  try {
    return write_document(contents, font);
  } catch (const std::exception& error) {
    return fail(error.what());
  }
}

Result<std::string> export_sales_pdf(const std::filesystem::path& folder,
                                     const std::vector<RecentSale>& sales) {
  QV_TRY(auto bytes, sales_pdf(sales));
  return write_export(folder, "pdf", bytes);
}
