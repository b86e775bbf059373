#pragma once

#include <concepts>
#include <cstddef>
#include <type_traits>
#include <variant>

#include "app/auth/messages.h"
#include "app/menu/messages.h"
#include "app/orders/messages.h"
#include "app/receipts/messages.h"
#include "app/report/messages.h"
#include "app/session/messages.h"
#include "app/settings/messages.h"
#include "app/shifts/messages.h"
#include "app/tables/messages.h"
#include "app/users/messages.h"
#include "app/windows/messages.h"

// Everything that can happen to the application. Each area declares its kinds beside its
// handler; this is the catalogue that numbers them. The variant's index is the message's tag.
// Messages are routed by type and no tag is stored, so the order below matters only to the tests
// that pin it; that every kind sits in exactly one area is checked in message_areas.cpp.
struct MessageKinds : SessionMessages,
                      AuthMessages,
                      UsersMessages,
                      ReportMessages,
                      ReceiptsMessages,
                      ShiftsMessages,
                      SettingsMessages,
                      MenuMessages,
                      OrdersMessages,
                      TablesMessages,
                      WindowsMessages {
  using Variant = std::variant<
      InitialDataLoaded, LanguageSelected, SetupRestaurantNameChanged, SetupRestaurantPhoneChanged,
      SetupAdminNameChanged, AuthUsernameChanged, AuthPasswordChanged, SetupConfirmPasswordChanged,
      SetupSubmitted, SetupDone, SignInSubmitted, SignInDone, SignOutPressed, UsersLoaded,
      UserFormNameChanged, UserFormUsernameChanged, UserFormPasswordChanged, UserFormRoleSelected,
      UserFormStatusSelected, NewUserPressed, EditUserPressed, UserFormCancelled, UserFormSubmitted,
      UserSaved, ReportRefreshPressed, ReportLoaded, ExportCsvPressed, ExportPdfPressed, ExportDone,
      ReceiptsLoaded, ReceiptSearchChanged, ReceiptPreviewPressed, ReceiptPreviewLoaded,
      ReceiptPreviewClosed, PreviewPrintPressed, ReprintPressed, ReprintLoaded, ReprintPrinted,
      ShiftsLoaded, OpeningFloatChanged, CountedCashChanged, OpenShiftPressed, CloseShiftPressed,
      ShiftSaved, BackupPressed, BackupDone, RestorePathChanged, RestorePressed, RestoreDone,
      ScreenSelected, MenuSearchChanged, CategoryFilterSelected, NewMenuItemPressed,
      EditMenuItemPressed, MenuItemNameChanged, MenuItemCategorySelected, NewCategoryNameChanged,
      AddCategoryPressed, CategoryAdded, MenuItemPriceChanged, MenuItemStatusSelected,
      MenuItemFormCancelled, MenuItemFormSubmitted, MenuItemSaved, ServiceTypeSelected,
      TableSelected, AddItemPressed, DecrementLinePressed, RemoveLinePressed, ClearOrVoidPressed,
      HoldOrderPressed, SendToKitchenPressed, OrderSaved, OpenOrdersLoaded, ResumeOrderPressed,
      SetOrderStatusPressed, MergeSourceSelected, MergeIntoPressed, MoveOrderPressed, MoveCancelled,
      MoveToTableSelected, VoidOrderPressed, VoidDialogCancelled, VoidReasonChanged, VoidConfirmed,
      OrderVoided, OpenOrdersChanged, TablesLoaded, NewTablePressed, EditTablePressed,
      TableNumberChanged, TableSeatsChanged, TableReservedSelected, TableFormCancelled,
      TableFormSubmitted, TableSaved, RefundPressed, RefundDialogCancelled, RefundAmountChanged,
      RefundMethodSelected, PaymentMethodSelected, RefundReasonChanged, RefundConfirmed, RefundDone,
      SplitBillPressed, SplitDialogCancelled, SplitQuantityChanged, SplitDiscountChanged,
      SplitTipChanged, SplitMethodSelected, SplitChargePressed, SplitCheckoutDone, DiscountChanged,
      TipChanged, ModifyLinePressed, ModifiersChanged, ModifiersSaved, ModifiersCancelled,
      TaxRateChanged, TaxInclusiveSelected, ServiceChargeChanged, StaffDiscountLimitChanged,
      FinancialSettingsSubmitted, FinancialSettingsSaved, RestaurantNameChanged,
      RestaurantPhoneChanged, PrinterHostChanged, PrinterPortChanged, GeneralSettingsSubmitted,
      GeneralSettingsSaved, PayPressed, CheckoutDone, ReceiptPrinted, CustomerDisplayPressed,
      KitchenDisplayPressed, WindowOpened, WindowClosed, KeyPressed>;
};

// Message::SignInSubmitted{} names a kind; a Message holds one of them. std::visit, std::get and
// index() work on it as on the variant itself.
// The copy, move, destructor and == of a 138-kind variant are costly to instantiate, so they are
// defined once, in message.cpp, rather than inline in every file that passes a Message on.
struct Message : MessageKinds, MessageKinds::Variant {
  using Variant = MessageKinds::Variant;
  using Variant::Variant;
  using Variant::operator=;
  Message();
  Message(const Message&);
  Message(Message&&) noexcept;
  Message& operator=(const Message&);
  Message& operator=(Message&&) noexcept;
  ~Message();
  const Variant& as_variant() const { return *this; }
  Variant& as_variant() { return *this; }
  bool operator==(const Message& other) const;
};

inline constexpr size_t kMessageKinds = std::variant_size_v<Message::Variant>;

namespace message_detail {
template <class Kind, class... Kinds>
constexpr size_t index_of(std::variant<Kinds...>*) {
  size_t index = 0;
  bool found = ((std::is_same_v<Kind, Kinds> ? true : (++index, false)) || ...);
  return found ? index : sizeof...(Kinds);
}
}  // namespace message_detail

// A task's reply. Every task ends in exactly one message, and those are the kinds that carry a
// result: a value or the error text of the work.
template <class Kind>
concept TaskReply = requires(const Kind& kind) {
  kind.result;
};

// A reply that says whether its work ran in the background, without holding `busy`.
template <class Kind>
concept BackgroundReply = TaskReply<Kind> && requires(const Kind& kind) {
  { kind.background } -> std::convertible_to<bool>;
};

// Whether the message is a task's reply.
bool is_task_reply(const Message& message);
// Whether it is the reply of work that held `busy`: every reply but a background one's.
bool ends_busy_work(const Message& message);

// The tag of a kind: its place in the catalogue, as Message::index() reports it.
template <class Kind>
constexpr size_t message_tag() {
  return message_detail::index_of<Kind>(static_cast<Message::Variant*>(nullptr));
}
