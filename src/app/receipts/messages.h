#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "app/message_support.h"
#include "models/sales.h"
#include "util/result.h"

// The receipt list, its previews and reprints: update_receipts.
// Each kind is a plain value; its place in the catalogue (app/message.h) is its tag.
struct ReceiptsMessages {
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

  using Kinds = std::variant<ReceiptsLoaded, ReceiptSearchChanged, ReceiptPreviewPressed,
                             ReceiptPreviewLoaded, ReceiptPreviewClosed, PreviewPrintPressed,
                             ReprintPressed, ReprintLoaded, ReprintPrinted>;
};

// One message of this area, as update_receipts receives it.
using ReceiptsMessage = ReceiptsMessages::Kinds;
