#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "app/message_support.h"
#include "models/backup.h"
#include "models/initial_data.h"
#include "models/settings.h"
#include "util/result.h"

// Backup and restore, financial and general settings: update_settings.
// Each kind is a plain value; its place in the catalogue (app/message.h) is its tag.
struct SettingsMessages {
  // Backup and restore
  struct BackupPressed {
    bool operator==(const BackupPressed&) const = default;
  };
  struct BackupDone {
    Result<BackupFile> result{};
    bool operator==(const BackupDone&) const = default;
  };
  struct RestorePathChanged {
    std::string text{};
    bool operator==(const RestorePathChanged&) const = default;
  };
  struct RestorePressed {
    bool operator==(const RestorePressed&) const = default;
  };
  struct RestoreDone {
    Result<InitialData> result{};
    bool operator==(const RestoreDone&) const = default;
  };

  // Financial settings
  struct TaxRateChanged {
    std::string text{};
    bool operator==(const TaxRateChanged&) const = default;
  };
  struct TaxInclusiveSelected {
    bool inclusive{};
    bool operator==(const TaxInclusiveSelected&) const = default;
  };
  struct ServiceChargeChanged {
    std::string text{};
    bool operator==(const ServiceChargeChanged&) const = default;
  };
  struct StaffDiscountLimitChanged {
    std::string text{};
    bool operator==(const StaffDiscountLimitChanged&) const = default;
  };
  struct FinancialSettingsSubmitted {
    bool operator==(const FinancialSettingsSubmitted&) const = default;
  };
  struct FinancialSettingsSaved {
    Result<FinancialSettings> result{};
    bool operator==(const FinancialSettingsSaved&) const = default;
  };

  // Restaurant and printer
  struct RestaurantNameChanged {
    std::string text{};
    bool operator==(const RestaurantNameChanged&) const = default;
  };
  struct RestaurantPhoneChanged {
    std::string text{};
    bool operator==(const RestaurantPhoneChanged&) const = default;
  };
  struct PrinterHostChanged {
    std::string text{};
    bool operator==(const PrinterHostChanged&) const = default;
  };
  struct PrinterPortChanged {
    std::string text{};
    bool operator==(const PrinterPortChanged&) const = default;
  };
  struct GeneralSettingsSubmitted {
    bool operator==(const GeneralSettingsSubmitted&) const = default;
  };
  struct GeneralSettingsSaved {
    Status result{};
    std::string printer_host{};  // the host text that was saved
    uint16_t printer_port{};
    bool operator==(const GeneralSettingsSaved& o) const {
      return same_status(result, o.result) && printer_host == o.printer_host &&
             printer_port == o.printer_port;
    }
  };

  using Kinds =
      std::variant<BackupPressed, BackupDone, RestorePathChanged, RestorePressed, RestoreDone,
                   TaxRateChanged, TaxInclusiveSelected, ServiceChargeChanged,
                   StaffDiscountLimitChanged, FinancialSettingsSubmitted, FinancialSettingsSaved,
                   RestaurantNameChanged, RestaurantPhoneChanged, PrinterHostChanged,
                   PrinterPortChanged, GeneralSettingsSubmitted, GeneralSettingsSaved>;
};

// One message of this area, as update_settings receives it.
using SettingsMessage = SettingsMessages::Kinds;
