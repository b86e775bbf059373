#include "export/csv.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export_fixture.h"
#include "temp_folder.h"

namespace {

using Records = std::vector<std::vector<std::string>>;

// RFC 4180 as a spreadsheet reads it: fields split by commas, records by line feeds, a quoted
// field holding commas, line breaks and doubled quotes; none when the text breaks those rules.
std::optional<Records> read_csv(std::string_view text) {
  Records records;
  std::vector<std::string> record;
  std::string field;
  size_t i = 0;
  for (;;) {
    if (i < text.size() && text[i] == '"') {
      for (++i;; ++i) {
        if (i == text.size()) return std::nullopt;
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        field += text[i];
      }
    } else {
      while (i < text.size() && text[i] != ',' && text[i] != '\n') {
        if (text[i] == '"') return std::nullopt;
        field += text[i++];
      }
    }
    record.push_back(std::move(field));
    field.clear();
    if (i == text.size()) {
      if (record.size() != 1 || !record[0].empty()) return std::nullopt;  // no final line feed
      return records;
    }
    if (text[i] == ',') {
      ++i;
      continue;
    }
    if (text[i] != '\n') return std::nullopt;
    ++i;
    records.push_back(std::move(record));
    record.clear();
  }
}

TEST(CsvField, QuotesEveryTextAndDoublesItsQuotes) {
  struct Case {
    std::string text;
    std::string field;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"Cash", R"("Cash")"},
      {R"(Bob "The Boss" Smith)", R"("Bob ""The Boss"" Smith")"},
      {"a,b", R"("a,b")"},
      {"two\nlines", "\"two\nlines\""},
      {R"(")", R"("""")"},
      {"ສົມໃຈ", R"("ສົມໃຈ")"},
  };
  for (const Case& c : cases) EXPECT_EQ(csv_field(c.text), c.field) << c.text;
}

const std::vector<RecentSale> kSales = {
    sale(12, "Dine in", 4, R"(Bob "The Boss" Smith)", "Cash", 1250, 250),
    sale(11, "Takeaway", std::nullopt, "Ann\nLee", "Bank transfer", 0, 0, "2024-04-30 23:59:59"),
    sale(10, "Delivery", std::nullopt, "ສົມໃຈ", "Card", -300, 0),
};

TEST(SalesCsv, WritesTheHeaderAndOneLinePerSaleInOrder) {
  EXPECT_EQ(sales_csv(kSales),
            "Sale,Date,Service,Cashier,Payment Method,Total,Refunded\n"
            "12,\"2024-05-01 12:30:45\",\"Dine in - Table 4\",\"Bob \"\"The Boss\"\" Smith\","
            "\"Cash\",12.50,2.50\n"
            "11,\"2024-04-30 23:59:59\",\"Takeaway\",\"Ann\nLee\",\"Bank transfer\",0.00,0.00\n"
            "10,\"2024-05-01 12:30:45\",\"Delivery\",\"ສົມໃຈ\",\"Card\",-3.00,0.00\n");
}

TEST(SalesCsv, WithNoSalesHoldsTheHeaderAlone) {
  EXPECT_EQ(sales_csv({}), "Sale,Date,Service,Cashier,Payment Method,Total,Refunded\n");
}

TEST(ExportSalesCsv, WritesTheFileThatACsvReaderReadsBackFieldForField) {
  TempFolder temp("qv-csv");
  const auto path = export_sales_csv(temp.path() / "pos-exports", kSales);
  ASSERT_TRUE(path) << path.error();
  EXPECT_TRUE(std::filesystem::path(*path).filename().string().starts_with("sales-"));
  EXPECT_EQ(std::filesystem::path(*path).extension(), ".csv");
  EXPECT_EQ(read_file(*path), sales_csv(kSales));

  if (!have_tool("python3")) GTEST_SKIP() << "python3 is not installed";
  // Fields joined by "|", records ended by "#", so that a line break inside a field shows.
  std::string command =
      "python3 -c 'import csv,sys\n"
      "with open(sys.argv[1], newline=\"\", encoding=\"utf-8\") as f:\n"
      "    for row in csv.reader(f): sys.stdout.write(\"|\".join(row) + \"#\")' ";
  command += shell_quoted(*path);
  const auto read_back = run_command(command);
  ASSERT_TRUE(read_back.ok);
  EXPECT_EQ(read_back.out,
            "Sale|Date|Service|Cashier|Payment Method|Total|Refunded#"
            "12|2024-05-01 12:30:45|Dine in - Table 4|Bob \"The Boss\" Smith|Cash|12.50|2.50#"
            "11|2024-04-30 23:59:59|Takeaway|Ann\nLee|Bank transfer|0.00|0.00#"
            "10|2024-05-01 12:30:45|Delivery|ສົມໃຈ|Card|-3.00|0.00#");
}

// A cell a spreadsheet would run as a formula reads back behind an apostrophe, in whichever
// text column it stands; the numbers, a negative total among them, and the dates stay as they
// are.
TEST(SalesCsv, TextThatASpreadsheetWouldRunReadsBackAsPlainText) {
  const struct {
    std::string text;
    std::string cell;
  } cases[] = {
      {R"(=HYPERLINK("http://example.invalid","Click"))",
       R"('=HYPERLINK("http://example.invalid","Click"))"},
      {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
      {"-1+1", "'-1+1"},
      {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
      {"\t=1+1", "'\t=1+1"},
      {"\r=1+1", "'\r=1+1"},
      {"Ann = Lee", "Ann = Lee"},
      {"Lee-Smith", "Lee-Smith"},
      {" =1+1", " =1+1"},
      {"'Ann", "'Ann"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<RecentSale> sales = {
        sale(7, c.text, std::nullopt, c.text, c.text, -300, 150),
        sale(8, "Dine in", 2, c.text, "Cash", 1250, 0, c.text),
    };
    const auto records = read_csv(sales_csv(sales));
    ASSERT_TRUE(records);
    const Records expected = {
        {"Sale", "Date", "Service", "Cashier", "Payment Method", "Total", "Refunded"},
        {"7", "2024-05-01 12:30:45", c.cell, c.cell, c.cell, "-3.00", "1.50"},
        {"8", c.cell, "Dine in - Table 2", c.cell, "Cash", "12.50", "0.00"},
    };
    EXPECT_EQ(*records, expected);
  }
}

}  // namespace
