#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Plain values: copying a record copies all its texts and lists.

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
