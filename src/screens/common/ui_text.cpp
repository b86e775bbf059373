#include "screens/common/ui_text.h"

#include <array>
#include <cstddef>

#include "models/enum_labels.h"

namespace {

struct Row {
  UiText key;
  std::string_view english;
  std::string_view lao;
};

// The English of an enumeration's value is its label; the rows add the Lao.
using enum_labels::kOrderStatus;
using enum_labels::kPaymentMethod;
using enum_labels::kServiceType;
using enum_labels::kTableStatus;
using enum_labels::text_of;

constexpr std::array kRows = {
    Row{UiText::DineIn, text_of(kServiceType, ServiceType::DineIn), "ຮັບປະທານທີ່ຮ້ານ"},
    Row{UiText::Takeaway, text_of(kServiceType, ServiceType::Takeaway), "ກັບບ້ານ"},
    Row{UiText::Delivery, text_of(kServiceType, ServiceType::Delivery), "ຈັດສົ່ງ"},
    Row{UiText::NoTablesConfigured, "No tables configured", "ຍັງບໍ່ໄດ້ຕັ້ງຄ່າໂຕະ"},
    Row{UiText::NoTableRequired, "No table required", "ບໍ່ຕ້ອງລະບຸໂຕະ"},
    Row{UiText::SearchMenu, "Search menu…", "ຄົ້ນຫາເມນູ…"},
    Row{UiText::All, "All", "ທັງໝົດ"},
    Row{UiText::Inactive, "Inactive", "ປິດໃຊ້ງານ"},
    Row{UiText::Menu, "Menu", "ເມນູ"},
    Row{UiText::Order, "Order", "ອໍເດີ"},
    Row{UiText::Remove, "Remove", "ເອົາອອກ"},
    Row{UiText::Modify, "Modify", "ແກ້ໄຂ"},
    Row{UiText::Processing, "Processing…", "ກຳລັງດຳເນີນການ…"},
    Row{UiText::PayAndCloseOrder, "Pay & close order", "ຊຳລະ ແລະ ປິດອໍເດີ"},
    Row{UiText::ClearDraft, "Clear draft", "ລ້າງລາຍການຮ່າງ"},
    Row{UiText::HoldOrder, "Hold order", "ພັກອໍເດີ"},
    Row{UiText::UpdateKitchenOrder, "Update kitchen order", "ອັບເດດອໍເດີໃນຄົວ"},
    Row{UiText::SendToKitchen, "Send to kitchen", "ສົ່ງເຂົ້າຄົວ"},
    Row{UiText::SplitBill, "Split bill", "ແບ່ງບິນ"},
    Row{UiText::Total, "Total", "ລວມທັງໝົດ"},
    Row{UiText::Included, "included", "ລວມແລ້ວ"},
    Row{UiText::StatusOpen, text_of(kOrderStatus, OrderStatus::Open), "ເປີດ"},
    Row{UiText::StatusInKitchen, text_of(kOrderStatus, OrderStatus::SentToKitchen), "ຢູ່ໃນຄົວ"},
    Row{UiText::StatusReady, text_of(kOrderStatus, OrderStatus::Ready), "ພ້ອມແລ້ວ"},
    Row{UiText::StatusBilling, text_of(kOrderStatus, OrderStatus::Billing), "ກຳລັງຄິດໄລ່ເງິນ"},
    Row{UiText::StatusPaid, text_of(kOrderStatus, OrderStatus::Paid), "ຊຳລະແລ້ວ"},
    Row{UiText::StatusCancelled, text_of(kOrderStatus, OrderStatus::Cancelled), "ຍົກເລີກແລ້ວ"},
    Row{UiText::TableVacant, text_of(kTableStatus, TableStatus::Vacant), "ວ່າງ"},
    Row{UiText::TableOccupied, text_of(kTableStatus, TableStatus::Occupied), "ມີລູກຄ້າ"},
    Row{UiText::TableReserved, text_of(kTableStatus, TableStatus::Reserved), "ຈອງແລ້ວ"},
    Row{UiText::Cash, text_of(kPaymentMethod, PaymentMethod::Cash), "ເງິນສົດ"},
    Row{UiText::Card, text_of(kPaymentMethod, PaymentMethod::Card), "ບັດ"},
    Row{UiText::BankTransfer, text_of(kPaymentMethod, PaymentMethod::BankTransfer),
        "ໂອນຜ່ານທະນາຄານ"},
    Row{UiText::OtherMethod, text_of(kPaymentMethod, PaymentMethod::Other), "ອື່ນໆ"},
};

constexpr bool rows_in_key_order() {
  for (std::size_t i = 0; i < kRows.size(); ++i)
    if (static_cast<std::size_t>(kRows[i].key) != i) return false;
  return true;
}
static_assert(rows_in_key_order());
static_assert(kRows.size() == static_cast<std::size_t>(UiText::OtherMethod) + 1);

constexpr UiText offset(UiText first, auto value) {
  return static_cast<UiText>(static_cast<int>(first) + static_cast<int>(value));
}

}  // namespace

std::string_view ui_text(Language language, UiText row) {
  const Row& r = kRows[static_cast<std::size_t>(row)];
  return language == Language::Lao ? r.lao : r.english;
}

UiText ui_text_of(ServiceType s) {
  return offset(UiText::DineIn, s);
}

UiText ui_text_of(OrderStatus s) {
  return offset(UiText::StatusOpen, s);
}

UiText ui_text_of(TableStatus s) {
  switch (s) {
    case TableStatus::Vacant:
      return UiText::TableVacant;
    case TableStatus::Occupied:
      return UiText::TableOccupied;
    case TableStatus::Billing:
      return UiText::StatusBilling;
    case TableStatus::Reserved:
      break;
  }
  return UiText::TableReserved;
}

UiText ui_text_of(PaymentMethod m) {
  return offset(UiText::Cash, m);
}
