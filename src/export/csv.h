#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

struct RecentSale;

// The text in double quotes with every double quote doubled; line breaks stay inside.
std::string csv_field(std::string_view text);

// A text that a spreadsheet would run as a formula, one beginning with "=", "+", "-", "@", a tab
// or a carriage return, behind an apostrophe, which makes the cell plain text; any other text
// as it is.
std::string formula_safe(std::string_view text);

// The whole file: the header line, then one line per sale in the order given; every text
// column formula-safe and quoted, the numbers as they are.
std::string sales_csv(const std::vector<RecentSale>& sales);

// Writes the file into the export folder; the written file's path or the error text.
Result<std::string> export_sales_csv(const std::filesystem::path& folder,
                                     const std::vector<RecentSale>& sales);
