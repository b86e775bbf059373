#pragma once

#include <string_view>

#include "models/enums.h"

// Labels that several views look up by an enumeration value, each with its English and Lao
// text. The order of the rows is the order of the table.
enum class UiText {
  // Service types, in the order of ServiceType
  DineIn,
  Takeaway,
  Delivery,
  // Table picker
  NoTablesConfigured,
  NoTableRequired,
  // Menu
  SearchMenu,
  All,
  Inactive,
  Menu,
  // Order
  Order,
  Remove,
  Modify,
  Processing,
  PayAndCloseOrder,
  ClearDraft,
  HoldOrder,
  UpdateKitchenOrder,
  SendToKitchen,
  SplitBill,
  Total,
  Included,
  // Order statuses, in the order of OrderStatus
  StatusOpen,
  StatusInKitchen,
  StatusReady,
  StatusBilling,
  StatusPaid,
  StatusCancelled,
  // Table statuses (Billing shares the order status row)
  TableVacant,
  TableOccupied,
  TableReserved,
  // Payment methods, in the order of PaymentMethod
  Cash,
  Card,
  BankTransfer,
  OtherMethod,
};

std::string_view ui_text(Language language, UiText row);

// A label that only one view uses: its English text and its Lao twin.
struct Bilingual {
  std::string_view english;
  std::string_view lao;
};

constexpr std::string_view ui_text(Language language, Bilingual words) {
  return language == Language::Lao ? words.lao : words.english;
}

UiText ui_text_of(ServiceType s);
UiText ui_text_of(OrderStatus s);
UiText ui_text_of(TableStatus s);
UiText ui_text_of(PaymentMethod m);
