#include "export/csv.h"

#include <gtest/gtest.h>

#include "export_fixture.h"
#include "temp_folder.h"

namespace {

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

}  // namespace
