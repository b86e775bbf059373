#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "app/message_support.h"
#include "models/report.h"
#include "util/result.h"

// The report and its exports: update_report.
// Each kind is a plain value; its place in the catalogue (app/message.h) is its tag.
struct ReportMessages {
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

  using Kinds = std::variant<ReportRefreshPressed, ReportLoaded, ExportCsvPressed, ExportPdfPressed,
                             ExportDone>;
};

// One message of this area, as update_report receives it.
using ReportMessage = ReportMessages::Kinds;
