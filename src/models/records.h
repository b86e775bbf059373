#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/enums.h"

// Plain values: copying a record copies all its texts and lists.

// Every record and message carries a table number in this one type, so none is narrowed on the
// way; a stored number outside it fails the read. The lists of stored sales take the number
// as the file holds it, so that one odd row never hides the rest.
using TableNumber = uint16_t;

struct MenuItem {
  int64_t id = 0;
  std::string name;
  int64_t category_id = 0;
  std::string category;
  int64_t price_cents = 0;  // inside an OrderLine: the line's unit price
  MenuItemStatus status = MenuItemStatus::Active;
  bool operator==(const MenuItem&) const = default;
};

struct MenuCategory {
  int64_t id = 0;
  std::string name;
  bool operator==(const MenuCategory&) const = default;
};

struct OrderLine {
  MenuItem item;
  std::string modifiers;
  uint32_t quantity = 1;
  bool operator==(const OrderLine&) const = default;
};

struct OrderTotals {
  int64_t subtotal_cents = 0;
  int64_t discount_cents = 0;
  int64_t service_charge_cents = 0;
  int64_t tax_cents = 0;  // inclusive tax: the part of the total that is tax
  int64_t tip_cents = 0;
  int64_t total_cents = 0;
  bool operator==(const OrderTotals&) const = default;
};

struct Order {
  int64_t id = 0;
  OrderStatus status = OrderStatus::Open;
  ServiceType service_type = ServiceType::DineIn;
  std::optional<TableNumber> table_number;
  OrderTotals totals;
  std::string updated_at;
  std::vector<OrderLine> lines;
  bool operator==(const Order&) const = default;
};

struct Receipt {
  std::vector<OrderLine> lines;
  OrderTotals totals;
  // As stored: an older or hand-edited file may hold any number, and its receipt still prints.
  std::optional<int64_t> table_number;
  ServiceType service_type = ServiceType::DineIn;
  PaymentMethod payment_method = PaymentMethod::Cash;
  bool operator==(const Receipt&) const = default;
};

struct SaleItem {
  int64_t menu_item_id = 0;
  int64_t quantity = 1;
  int64_t unit_price_cents = 0;
  std::string modifiers;
  bool operator==(const SaleItem&) const = default;
};

struct SaleSummary {
  int64_t id = 0;
  int64_t total_cents = 0;
  std::string service_type;
  std::optional<int64_t> table_number;
  std::string cashier;
  std::string payment_method;
  std::string created_at;
  bool operator==(const SaleSummary&) const = default;
};

struct ShiftRecord {
  int64_t id = 0;
  std::string cashier;
  int64_t opening_float_cents = 0;
  std::optional<int64_t> closing_cash_cents;
  int64_t expected_cash_cents = 0;
  std::optional<int64_t> variance_cents;
  std::string opened_at;
  std::optional<std::string> closed_at;
  int64_t sales_cents = 0;
  int64_t refunds_cents = 0;
  int64_t non_cash_sales_cents = 0;
  bool operator==(const ShiftRecord&) const = default;
};

struct ShiftData {
  std::optional<ShiftRecord> open_shift;
  std::vector<ShiftRecord> closed_shifts;  // newest first
  bool operator==(const ShiftData&) const = default;
};

struct ReportSummary {
  int64_t orders = 0;
  int64_t revenue_cents = 0;
  int64_t gross_cents = 0;
  int64_t discount_cents = 0;
  int64_t service_charge_cents = 0;
  int64_t tax_cents = 0;
  int64_t tip_cents = 0;
  int64_t refunds_cents = 0;
  int64_t items_sold = 0;
  bool operator==(const ReportSummary&) const = default;
};

struct ReportRow {
  std::string label;
  int64_t orders = 0;
  int64_t revenue_cents = 0;  // net of refunds
  bool operator==(const ReportRow&) const = default;
};

struct BestSeller {
  std::string name;
  int64_t quantity = 0;
  int64_t revenue_cents = 0;
  bool operator==(const BestSeller&) const = default;
};

struct RecentSale {
  int64_t id = 0;
  int64_t total_cents = 0;
  std::string service_type;
  std::optional<int64_t> table_number;
  std::string cashier;
  std::string payment_method;
  int64_t refunded_cents = 0;
  std::string created_at;
  bool operator==(const RecentSale&) const = default;
};

struct AuditEntry {
  std::string actor;
  std::string action;
  std::string entity_type;
  int64_t entity_id = 0;
  std::string details;
  std::string created_at;
  bool operator==(const AuditEntry&) const = default;
};

struct ReportData {
  ReportSummary all_time;
  ReportSummary today;
  std::vector<ReportRow> by_service_type;
  std::vector<ReportRow> by_payment_method;
  std::vector<ReportRow> by_cashier;
  std::vector<BestSeller> best_sellers;
  std::vector<RecentSale> recent_sales;
  std::vector<AuditEntry> audit_log;
  bool operator==(const ReportData&) const = default;
};

struct DiningTable {
  int64_t id = 0;
  TableNumber number = 0;
  uint8_t seats = 0;
  TableStatus status = TableStatus::Vacant;
  std::optional<int64_t> active_order_id;
  bool operator==(const DiningTable&) const = default;
};

// No password or hash: those never leave the store.
struct User {
  int64_t id = 0;
  std::string name;
  std::string username;
  UserRole role = UserRole::Staff;
  UserStatus status = UserStatus::Active;
  bool operator==(const User&) const = default;
};

struct FinancialSettings {
  int64_t tax_rate_bps = 0;
  bool tax_inclusive = false;
  int64_t service_charge_bps = 0;
  int64_t staff_discount_limit_bps = 2000;
  bool operator==(const FinancialSettings&) const = default;
};

struct PrinterSettings {
  std::optional<std::string> printer_host;  // none: printing is off
  uint16_t printer_port = 9100;
  bool operator==(const PrinterSettings&) const = default;
};

struct InitialData {
  std::vector<MenuItem> menu_items;
  std::vector<MenuCategory> categories;
  std::vector<DiningTable> tables;
  std::optional<std::string> restaurant_name;
  std::string restaurant_phone;
  bool users_exist = false;
  FinancialSettings financial;
  PrinterSettings printer;
  int64_t schema_version = 0;
  bool operator==(const InitialData&) const = default;
};
