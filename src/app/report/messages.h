#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "app/message_support.h"
#include "models/report.h"
#include "models/sales.h"
#include "models/shifts.h"
#include "util/result.h"

// Report, exports, receipts and shifts: update_reports.
// Each kind is a plain value; its place in the catalogue (app/message.h) is its tag.
struct ReportsMessages {
  // Report and exports
  struct ReportRefreshPressed {
    bool operator==(const ReportRefreshPressed&) const = default;
  };
  struct ReportLoaded {
    Result<ReportData> result{};
    uint64_t session{};  // the sign-in it was started in
    uint64_t load{};     // which of the session's report loads it answers
    bool background{};   // a reload the register did not wait for
    bool operator==(const ReportLoaded&) const = default;
  };
  struct ExportCsvPressed {
    bool operator==(const ExportCsvPressed&) const = default;
  };
  struct ExportPdfPressed {
    bool operator==(const ExportPdfPressed&) const = default;
  };
  struct ExportDone {
    Result<std::string> result{};  // the written file's path
    bool operator==(const ExportDone&) const = default;
  };

  // Receipts, previews and reprints
  struct ReceiptsLoaded {
    Result<std::vector<SaleSummary>> result{};
    uint64_t session{};  // the sign-in it was started in
    bool operator==(const ReceiptsLoaded&) const = default;
  };
  struct ReceiptSearchChanged {
    std::string text{};
    bool operator==(const ReceiptSearchChanged&) const = default;
  };
  struct ReceiptPreviewPressed {
    int64_t sale_id{};
    bool operator==(const ReceiptPreviewPressed&) const = default;
  };
  struct ReceiptPreviewLoaded {
    Result<Receipt> result{};
    int64_t sale_id{};
    uint64_t session{};  // the sign-in it was started in
    bool operator==(const ReceiptPreviewLoaded&) const = default;
  };
  struct ReceiptPreviewClosed {
    bool operator==(const ReceiptPreviewClosed&) const = default;
  };
  struct PreviewPrintPressed {
    int64_t sale_id{};
    bool operator==(const PreviewPrintPressed&) const = default;
  };
  struct ReprintPressed {
    int64_t sale_id{};
    bool operator==(const ReprintPressed&) const = default;
  };
  struct ReprintLoaded {
    Result<Receipt> result{};
    int64_t sale_id{};
    bool operator==(const ReprintLoaded&) const = default;
  };
  struct ReprintPrinted {
    Status result{};
    int64_t sale_id{};
    bool operator==(const ReprintPrinted& o) const {
      return same_status(result, o.result) && sale_id == o.sale_id;
    }
  };

  // Cash-drawer shifts
  struct ShiftsLoaded {
    Result<ShiftData> result{};
    uint64_t session{};  // the sign-in it was started in
    bool operator==(const ShiftsLoaded&) const = default;
  };
  struct OpeningFloatChanged {
    std::string text{};
    bool operator==(const OpeningFloatChanged&) const = default;
  };
  struct CountedCashChanged {
    std::string text{};
    bool operator==(const CountedCashChanged&) const = default;
  };
  struct OpenShiftPressed {
    bool operator==(const OpenShiftPressed&) const = default;
  };
  struct CloseShiftPressed {
    bool operator==(const CloseShiftPressed&) const = default;
  };
  struct ShiftSaved {
    Result<ShiftData> result{};
    uint64_t session{};  // the sign-in it was started in
    bool operator==(const ShiftSaved&) const = default;
  };

  using Kinds =
      std::variant<ReportRefreshPressed, ReportLoaded, ExportCsvPressed, ExportPdfPressed,
                   ExportDone, ReceiptsLoaded, ReceiptSearchChanged, ReceiptPreviewPressed,
                   ReceiptPreviewLoaded, ReceiptPreviewClosed, PreviewPrintPressed, ReprintPressed,
                   ReprintLoaded, ReprintPrinted, ShiftsLoaded, OpeningFloatChanged,
                   CountedCashChanged, OpenShiftPressed, CloseShiftPressed, ShiftSaved>;
};

// One message of this area, as update_reports receives it.
using ReportsMessage = ReportsMessages::Kinds;
