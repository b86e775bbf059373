#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "util/result.h"

struct RecentSale;

// One text of the sales PDF: where it starts (millimetres from the page's lower-left corner),
// in which font and size.
struct PdfText {
  double x_mm = 0;
  double y_mm = 0;
  bool bold = false;
  double size = 9;
  std::string text;
  bool operator==(const PdfText&) const = default;
};

// Page by page, the texts of the sales PDF: the heading on the first page, the column heads
// on every page, then the rows, 41 on the first page and 43 on each later one.
std::vector<std::vector<PdfText>> sales_pdf_pages(const std::vector<RecentSale>& sales);

// The whole PDF file: A4 pages, each with its "Sales" layer.
Result<std::string> sales_pdf(const std::vector<RecentSale>& sales);

// Writes the file into the export folder; the written file's path or the error text.
Result<std::string> export_sales_pdf(const std::filesystem::path& folder,
                                     const std::vector<RecentSale>& sales);
