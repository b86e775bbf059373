#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>
#include <vector>

#include "database/reports.h"
#include "models/report.h"
#include "store/sales_fixture.h"
#include "store/time_zone.h"

namespace {

// The start of today in local time.
time_t local_midnight() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  local.tm_hour = local.tm_min = local.tm_sec = 0;
  local.tm_isdst = -1;
  return mktime(&local);
}

// As CURRENT_TIMESTAMP writes it: UTC.
std::string utc_stamp(time_t t) {
  tm utc{};
  gmtime_r(&t, &utc);
  char buf[32];
  strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &utc);
  return buf;
}

class ReportsTest : public SalesTest {
 protected:
  ReportData report() {
    auto r = load_report_data(path_);
    EXPECT_TRUE(r) << r.error();
    return r ? *r : ReportData{};
  }
};

class TodayTest : public ReportsTest, public ::testing::WithParamInterface<const char*> {};

}  // namespace

TEST_F(ReportsTest, EmptyFileGivesZerosAndEmptyLists) {
  EXPECT_EQ(report(), ReportData{});
}

// Each zone is far enough from UTC that the local date and the UTC date of one of the two
// sales differ.
TEST_P(TodayTest, TodayIsTheLocalCalendarDay) {
  ScopedTimeZone zone(GetParam());
  const time_t midnight = local_midnight();
  const int64_t yesterday = add_sale({.total_cents = 1100,
                                      .created_at = utc_stamp(midnight - 60),
                                      .subtotal_cents = 1000,
                                      .tip_cents = 100});
  const int64_t today = add_sale({.total_cents = 2300,
                                  .created_at = utc_stamp(midnight + 60),
                                  .subtotal_cents = 2500,
                                  .discount_cents = 500,
                                  .service_charge_cents = 100,
                                  .tax_cents = 150,
                                  .tip_cents = 50});
  add_line(yesterday, 1, 4, 250);
  add_line(today, 2, 3, 400);
  add_line(today, 3, 2, 320);
  // Refunds count on the day they were made, whatever the day of their sale.
  add_refund(yesterday, 100, "cash", utc_stamp(midnight + 120));
  add_refund(today, 200, "cash", utc_stamp(midnight - 120));

  const ReportData d = report();
  EXPECT_EQ(d.today, (ReportSummary{.orders = 1,
                                    .revenue_cents = 2300,
                                    .gross_cents = 2500,
                                    .discount_cents = 500,
                                    .service_charge_cents = 100,
                                    .tax_cents = 150,
                                    .tip_cents = 50,
                                    .refunds_cents = 100,
                                    .items_sold = 5}));
  EXPECT_EQ(d.all_time, (ReportSummary{.orders = 2,
                                       .revenue_cents = 3400,
                                       .gross_cents = 3500,
                                       .discount_cents = 500,
                                       .service_charge_cents = 100,
                                       .tax_cents = 150,
                                       .tip_cents = 150,
                                       .refunds_cents = 300,
                                       .items_sold = 9}));
}

INSTANTIATE_TEST_SUITE_P(FarFromUtc, TodayTest,
                         ::testing::Values("Pacific/Kiritimati", "America/Adak"),
                         [](const auto& param_info) {
                           std::string name = param_info.param;
                           for (char& c : name)
                             if (c == '/') c = '_';
                           return name;
                         });

TEST_F(ReportsTest, BreakdownsCountEachSaleOnceNetOfItsRefunds) {
  const int64_t gone = add_user("Gone", "gone");
  const int64_t card = add_sale({.total_cents = 1000,
                                 .payment_method = "card",
                                 .cashier_user_id = staff_,
                                 .service_type = "Dine in",
                                 .table_number = 4});
  add_refund(card, 100);
  add_refund(card, 200, "card");
  add_sale({.total_cents = 500, .cashier_user_id = staff_, .service_type = "Takeaway"});
  add_sale({.total_cents = 400,
            .payment_method = "voucher",
            .cashier_user_id = gone,
            .service_type = "Delivery"});
  add_sale({.total_cents = 50, .payment_method = "bank_transfer"});
  exec("UPDATE sales SET cashier_user_id = 999 WHERE cashier_user_id = ?", {gone});

  const ReportData d = report();
  EXPECT_EQ(
      d.by_service_type,
      (std::vector<ReportRow>{{"Dine in", 1, 700}, {"Takeaway", 2, 550}, {"Delivery", 1, 400}}));
  EXPECT_EQ(
      d.by_payment_method,
      (std::vector<ReportRow>{
          {"Card", 1, 700}, {"Cash", 1, 500}, {"voucher", 1, 400}, {"Bank transfer", 1, 50}}));
  EXPECT_EQ(d.by_cashier, (std::vector<ReportRow>{{"Sam", 2, 1200},
                                                  {"Historical / unknown", 1, 400},
                                                  {"Historical / unknown", 1, 50}}));
  ASSERT_EQ(d.recent_sales.size(), 4u);
  EXPECT_EQ(d.recent_sales[3].id, card);
  EXPECT_EQ(d.recent_sales[3].refunded_cents, 300);
  EXPECT_EQ(d.recent_sales[3].payment_method, "Card");
  EXPECT_EQ(d.recent_sales[3].service_type, "Dine in");
  EXPECT_EQ(d.recent_sales[3].table_number, 4);
  EXPECT_EQ(d.recent_sales[3].cashier, "Sam");
  EXPECT_EQ(d.recent_sales[1].payment_method, "voucher");
  EXPECT_EQ(d.recent_sales[1].cashier, "Historical / unknown");
  EXPECT_EQ(d.recent_sales[0].table_number, std::nullopt);
  EXPECT_EQ(d.all_time.revenue_cents, 1950);
  EXPECT_EQ(d.all_time.refunds_cents, 300);
}

TEST_F(ReportsTest, BestSellersByQuantityThenRevenueTenAtMost) {
  const int64_t sale = add_sale({});
  // Items 1 to 11: item i sells i units, except that 9 and 10 tie with 8 on quantity.
  for (int64_t item = 1; item <= 11; ++item) {
    const int64_t quantity = item == 9 || item == 10 ? 8 : item;
    add_line(sale, item, quantity, 100 + item);
  }
  add_line(add_sale({}), 1, 1, 5000);  // a second line of item 1, at its stored price

  const auto sellers = report().best_sellers;
  std::vector<std::string> names;
  for (const auto& b : sellers) names.push_back(b.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Lemon Soda", "Cheesecake", "French Fries",
                                             "Caesar Salad", "Beef Noodles", "Chicken Fried Rice",
                                             "Sandwich", "Matcha Tea", "Croissant", "Espresso"}));
  EXPECT_EQ(sellers[1], (BestSeller{"Cheesecake", 8, 8 * 110}));
  EXPECT_EQ(sellers[9], (BestSeller{"Espresso", 2, 101 + 5000}));
}

TEST_F(ReportsTest, FiftyNewestSalesAndHundredNewestAuditRows) {
  add_numbered_sales(55);
  exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 105) INSERT INTO "
      "audit_log (actor_user_id, action, entity_type, entity_id, details) SELECT ?, 'reprint', "
      "'sale', i, 'Receipt reprint requested' FROM n",
      {admin_});

  const ReportData d = report();
  ASSERT_EQ(d.recent_sales.size(), 50u);
  EXPECT_EQ(d.recent_sales.front().total_cents, 55);
  EXPECT_EQ(d.recent_sales.back().total_cents, 6);
  ASSERT_EQ(d.audit_log.size(), 100u);
  EXPECT_EQ(d.audit_log.front().entity_id, 105);
  EXPECT_EQ(d.audit_log.back().entity_id, 6);
  EXPECT_EQ(d.audit_log.front().actor, "Ada");
  EXPECT_EQ(d.audit_log.front().details, "Receipt reprint requested");
}
