#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "app/state.h"
#include "signed_in.h"

// What the back office holds after a day of sales, as the store would hand it over.
namespace day_of_sales {

inline const char* const kCashiers[] = {"Ann Vongsa", "Bounmy Keo", "ນ້ອຍ ພົມມະຈັນ",
                                        "Phonesavanh Inthavong", "Historical / unknown"};
inline const char* const kServices[] = {"Dine in", "Takeaway", "Delivery"};
inline const char* const kMethods[] = {"Cash", "Card", "Bank transfer", "Other"};

// A stored timestamp that many minutes before 23:59 on the day of the pictures.
inline std::string stamp(int minutes_ago) {
  const int m = 16 * 24 * 60 + 23 * 60 + 59 - minutes_ago;
  return fmt::format("2026-12-{:02} {:02}:{:02}:{:02}", m / 1440, m / 60 % 24, m % 60,
                     minutes_ago % 60);
}

// The i-th newest sale of the day, seven minutes before the one after it.
inline RecentSale sale(int i) {
  RecentSale s;
  s.id = 1250 - i;
  s.total_cents = 1'250 + 731 * i;
  s.service_type = kServices[i % 3];
  if (i % 3 == 0) s.table_number = static_cast<TableNumber>(1 + i % 12);
  s.cashier = kCashiers[i % 5];
  s.payment_method = kMethods[i % 4];
  s.created_at = stamp(7 * i);
  return s;
}

// A day of sales: 50 recent sales (some refunded, two large), 100 audit rows with long
// details, 10 best sellers and the three breakdowns.
inline ReportData report() {
  ReportData r;
  struct Figure {
    int64_t ReportSummary::*field;
    int64_t today, all_time;
  };
  const Figure figures[] = {{&ReportSummary::orders, 42, 12'840},
                            {&ReportSummary::revenue_cents, 2'489'650, 731'245'075},
                            {&ReportSummary::gross_cents, 2'401'500, 702'118'300},
                            {&ReportSummary::discount_cents, 12'000, 2'360'500},
                            {&ReportSummary::service_charge_cents, 48'030, 14'042'366},
                            {&ReportSummary::tax_cents, 201'720, 58'421'009},
                            {&ReportSummary::tip_cents, 9'400, 1'980'400},
                            {&ReportSummary::refunds_cents, 159'000, 1'234'500},
                            {&ReportSummary::items_sold, 187, 55'621}};
  for (const Figure& f : figures) {
    r.today.*f.field = f.today;
    r.all_time.*f.field = f.all_time;
  }
  r.by_service_type = {
      {"Dine in", 27, 1'520'050}, {"Takeaway", 11, 602'300}, {"Delivery", 4, 208'300}};
  for (int i = 0; i < 5; ++i)
    r.by_cashier.push_back({kCashiers[i], 12 - 2 * i, 600'000 - 90'000 * i});
  for (int i = 0; i < 4; ++i)
    r.by_payment_method.push_back({kMethods[i], 20 - 5 * i, 1'100'000 - 250'000 * i});
  const char* dishes[] = {
      "Beef Noodles", "ເຝີງົວ",         "Chicken Fried Rice", "ລາບໄກ່",
      "Iced Latte",   "Caesar Salad", "Espresso",           "Sticky rice with mango (large)",
      "Lemon Soda",   "Cheesecake"};
  for (int i = 0; i < 10; ++i)
    r.best_sellers.push_back({dishes[i], 48 - 4 * i, 40'800 - 3'400 * i});
  for (int i = 0; i < 50; ++i) {
    RecentSale s = sale(i);
    if (i == 2) {
      s.total_cents = 1'500'000;
      s.refunded_cents = 100;
    }
    if (i == 5) s.total_cents = 1'000'000;
    if (i % 9 == 4) s.refunded_cents = s.total_cents;
    if (i % 11 == 7) s.refunded_cents = 500;
    r.recent_sales.push_back(s);
  }
  const std::vector<AuditEntry> kinds = {
      {kCashiers[0], "refund", "sale", 1248,
       "Cash refund: 12.50; the customer found a hair in the soup and asked for the dish to be "
       "taken off the bill before paying the rest by card",
       ""},
      {kCashiers[1], "close", "shift", 87, "Expected 1204.50; counted 1199.50; variance -5.00", ""},
      {kCashiers[2], "reprint", "sale", 1239, "Receipt reprinted", ""},
      {kCashiers[0], "void", "order", 311, "Voided: wrong table, entered again as order #312", ""},
      {kCashiers[3], "split", "order", 305, "Split sale #1236 for 45.00", ""}};
  for (int i = 0; i < 100; ++i) {
    AuditEntry e = kinds[static_cast<size_t>(i) % kinds.size()];
    e.entity_id -= i;
    e.created_at = stamp(3 * i);
    r.audit_log.push_back(e);
  }
  return r;
}

// A sale as the receipt history lists it.
inline SaleSummary summary_of(const RecentSale& s) {
  return {.id = s.id,
          .total_cents = s.total_cents,
          .service_type = s.service_type,
          .table_number = s.table_number,
          .cashier = s.cashier,
          .payment_method = s.payment_method,
          .created_at = s.created_at};
}

inline std::vector<SaleSummary> receipt_history() {
  std::vector<SaleSummary> list;
  for (int i = 0; i < 60; ++i) list.push_back(summary_of(sale(i)));
  return list;
}

inline Receipt previewed_receipt() {
  auto line = [](std::string name, int64_t price, uint32_t quantity, std::string modifiers) {
    OrderLine l;
    l.item.name = std::move(name);
    l.item.price_cents = price;
    l.modifiers = std::move(modifiers);
    l.quantity = quantity;
    return l;
  };
  Receipt r;
  r.lines = {line("Beef Noodles", 850, 2, "no coriander, extra chilli on the side"),
             line("ເຝີງົວ", 4'550, 1, ""),
             line("Iced Latte", 400, 3, "oat milk"),
             line("Sticky rice with mango (large)", 1'275, 1, ""),
             line("Lemon Soda", 300, 4, ""),
             line("Cheesecake", 450, 2, "")};
  r.totals = {.subtotal_cents = 10'525,
              .discount_cents = 500,
              .service_charge_cents = 1'002,
              .tax_cents = 1'102,
              .tip_cents = 1'000,
              .total_cents = 13'129};
  r.table_number = 7;
  r.service_type = ServiceType::DineIn;
  r.payment_method = PaymentMethod::Card;
  return r;
}

inline ShiftRecord shift(int64_t id, int hours_ago, std::optional<int64_t> counted) {
  ShiftRecord s;
  s.id = id;
  s.cashier = kCashiers[0];
  s.opening_float_cents = 10'000;
  s.sales_cents = 48'250;
  s.refunds_cents = 1'250;
  s.non_cash_sales_cents = 91'300;
  s.expected_cash_cents = s.opening_float_cents + s.sales_cents - s.refunds_cents;
  s.opened_at = stamp(60 * hours_ago + 480);
  if (counted) {
    s.closing_cash_cents = counted;
    s.variance_cents = *counted - s.expected_cash_cents;
    s.closed_at = stamp(60 * hours_ago);
  }
  return s;
}

// A refund of the large sale asked for more than is left of it.
inline RefundDialog refund_too_large() {
  return RefundDialog{.sale_id = 1248,
                      .total_cents = 1'500'000,
                      .refunded_cents = 100,
                      .amount_text = "15000.00",
                      .reason = "Wrong order delivered to the table",
                      .method = PaymentMethod::Card,
                      .error = "Refund cannot exceed $14999.00"};
}

// The report screen after the day.
inline App report_screen(Language language) {
  App app = admin_on(Screen::Report, language);
  app.report = report();
  return app;
}

// The receipts screen after the day.
inline App receipts_screen(Language language) {
  App app = admin_on(Screen::Receipts, language);
  app.receipts = receipt_history();
  return app;
}

}  // namespace day_of_sales
