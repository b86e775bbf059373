#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "models/enums.h"
#include "models/records.h"
#include "ui/subscription.h"
#include "ui/window.h"
#include "util/result.h"

// tl::expected<void, E> has no usable ==, so messages holding a Status compare through this.
inline bool same_status(const Status& a, const Status& b) {
  return a.has_value() == b.has_value() && (a.has_value() || a.error() == b.error());
}

// Everything that can happen to the application. The variant's index is the message's tag, so
// the order of the alternatives below is fixed; payloads are plain values (a copy is deep).
struct MessageKinds {
  // Start-up, language, first-run setup and sign-in
  struct InitialDataLoaded {
    Result<InitialData> result{};
    bool operator==(const InitialDataLoaded&) const = default;
  };
  struct LanguageSelected {
    Language language{};
    bool operator==(const LanguageSelected&) const = default;
  };
  struct SetupRestaurantNameChanged {
    std::string text{};
    bool operator==(const SetupRestaurantNameChanged&) const = default;
  };
  struct SetupRestaurantPhoneChanged {
    std::string text{};
    bool operator==(const SetupRestaurantPhoneChanged&) const = default;
  };
  struct SetupAdminNameChanged {
    std::string text{};
    bool operator==(const SetupAdminNameChanged&) const = default;
  };
  struct AuthUsernameChanged {
    std::string text{};
    bool operator==(const AuthUsernameChanged&) const = default;
  };
  struct AuthPasswordChanged {
    std::string text{};
    bool operator==(const AuthPasswordChanged&) const = default;
  };
  struct SetupConfirmPasswordChanged {
    std::string text{};
    bool operator==(const SetupConfirmPasswordChanged&) const = default;
  };
  struct SetupSubmitted {
    bool operator==(const SetupSubmitted&) const = default;
  };
  struct SetupDone {
    Result<User> result{};
    bool operator==(const SetupDone&) const = default;
  };
  struct SignInSubmitted {
    bool operator==(const SignInSubmitted&) const = default;
  };
  struct SignInDone {
    Result<User> result{};
    bool operator==(const SignInDone&) const = default;
  };
  struct SignOutPressed {
    bool operator==(const SignOutPressed&) const = default;
  };

  // Users screen
  struct UsersLoaded {
    Result<std::vector<User>> result{};
    bool operator==(const UsersLoaded&) const = default;
  };
  struct UserFormNameChanged {
    std::string text{};
    bool operator==(const UserFormNameChanged&) const = default;
  };
  struct UserFormUsernameChanged {
    std::string text{};
    bool operator==(const UserFormUsernameChanged&) const = default;
  };
  struct UserFormPasswordChanged {
    std::string text{};
    bool operator==(const UserFormPasswordChanged&) const = default;
  };
  struct UserFormRoleSelected {
    UserRole role{};
    bool operator==(const UserFormRoleSelected&) const = default;
  };
  struct UserFormStatusSelected {
    UserStatus status{};
    bool operator==(const UserFormStatusSelected&) const = default;
  };
  struct NewUserPressed {
    bool operator==(const NewUserPressed&) const = default;
  };
  struct EditUserPressed {
    User user{};
    bool operator==(const EditUserPressed&) const = default;
  };
  struct UserFormCancelled {
    bool operator==(const UserFormCancelled&) const = default;
  };
  struct UserFormSubmitted {
    bool operator==(const UserFormSubmitted&) const = default;
  };
  struct UserSaved {
    Result<std::vector<User>> result{};
    bool operator==(const UserSaved&) const = default;
  };

  // Report, exports, receipts and shifts
  struct ReportRefreshPressed {
    bool operator==(const ReportRefreshPressed&) const = default;
  };
  struct ReportLoaded {
    Result<ReportData> result{};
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
  struct ReceiptsLoaded {
    Result<std::vector<SaleSummary>> result{};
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
  struct ShiftsLoaded {
    Result<ShiftData> result{};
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
    bool operator==(const ShiftSaved&) const = default;
  };

  // Backup and restore
  struct BackupPressed {
    bool operator==(const BackupPressed&) const = default;
  };
  struct BackupDone {
    Result<std::string> result{};  // the backup file's path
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

  // Navigation
  struct ScreenSelected {
    Screen screen{};
    bool operator==(const ScreenSelected&) const = default;
  };

  // Menu screen
  struct MenuSearchChanged {
    std::string text{};
    bool operator==(const MenuSearchChanged&) const = default;
  };
  struct CategoryFilterSelected {
    std::string category{};  // a category name or "All"
    bool operator==(const CategoryFilterSelected&) const = default;
  };
  struct NewMenuItemPressed {
    bool operator==(const NewMenuItemPressed&) const = default;
  };
  struct EditMenuItemPressed {
    MenuItem item{};
    bool operator==(const EditMenuItemPressed&) const = default;
  };
  struct MenuItemNameChanged {
    std::string text{};
    bool operator==(const MenuItemNameChanged&) const = default;
  };
  struct MenuItemCategorySelected {
    MenuCategory category{};
    bool operator==(const MenuItemCategorySelected&) const = default;
  };
  struct NewCategoryNameChanged {
    std::string text{};
    bool operator==(const NewCategoryNameChanged&) const = default;
  };
  struct AddCategoryPressed {
    bool operator==(const AddCategoryPressed&) const = default;
  };
  struct CategoryAdded {
    Result<MenuCategory> result{};
    bool operator==(const CategoryAdded&) const = default;
  };
  struct MenuItemPriceChanged {
    std::string text{};
    bool operator==(const MenuItemPriceChanged&) const = default;
  };
  struct MenuItemStatusSelected {
    MenuItemStatus status{};
    bool operator==(const MenuItemStatusSelected&) const = default;
  };
  struct MenuItemFormCancelled {
    bool operator==(const MenuItemFormCancelled&) const = default;
  };
  struct MenuItemFormSubmitted {
    bool operator==(const MenuItemFormSubmitted&) const = default;
  };
  struct MenuItemSaved {
    Result<std::vector<MenuItem>> result{};
    bool operator==(const MenuItemSaved&) const = default;
  };

  // Cart and open orders
  struct ServiceTypeSelected {
    ServiceType service_type{};
    bool operator==(const ServiceTypeSelected&) const = default;
  };
  struct TableSelected {
    TableNumber table_number{};
    bool operator==(const TableSelected&) const = default;
  };
  struct AddItemPressed {
    MenuItem item{};
    bool operator==(const AddItemPressed&) const = default;
  };
  struct DecrementLinePressed {
    size_t line{};
    bool operator==(const DecrementLinePressed&) const = default;
  };
  struct RemoveLinePressed {
    size_t line{};
    bool operator==(const RemoveLinePressed&) const = default;
  };
  struct ClearOrVoidPressed {
    bool operator==(const ClearOrVoidPressed&) const = default;
  };
  struct HoldOrderPressed {
    bool operator==(const HoldOrderPressed&) const = default;
  };
  struct SendToKitchenPressed {
    bool operator==(const SendToKitchenPressed&) const = default;
  };
  struct OrderSaved {
    Result<Order> result{};
    bool operator==(const OrderSaved&) const = default;
  };
  struct OpenOrdersLoaded {
    Result<std::vector<Order>> result{};
    bool operator==(const OpenOrdersLoaded&) const = default;
  };
  struct ResumeOrderPressed {
    int64_t order_id{};
    bool operator==(const ResumeOrderPressed&) const = default;
  };
  struct SetOrderStatusPressed {
    int64_t order_id{};
    OrderStatus status{};
    bool operator==(const SetOrderStatusPressed&) const = default;
  };
  struct MergeSourceSelected {
    std::optional<int64_t> order_id{};
    bool operator==(const MergeSourceSelected&) const = default;
  };
  struct MergeIntoPressed {
    int64_t source_order_id{};
    int64_t target_order_id{};
    bool operator==(const MergeIntoPressed&) const = default;
  };
  struct MoveOrderPressed {
    int64_t order_id{};
    bool operator==(const MoveOrderPressed&) const = default;
  };
  struct MoveCancelled {
    bool operator==(const MoveCancelled&) const = default;
  };
  struct MoveToTableSelected {
    int64_t order_id{};
    TableNumber table_number{};
    bool operator==(const MoveToTableSelected&) const = default;
  };
  struct VoidOrderPressed {
    int64_t order_id{};
    bool operator==(const VoidOrderPressed&) const = default;
  };
  struct VoidDialogCancelled {
    bool operator==(const VoidDialogCancelled&) const = default;
  };
  struct VoidReasonChanged {
    std::string text{};
    bool operator==(const VoidReasonChanged&) const = default;
  };
  struct VoidConfirmed {
    bool operator==(const VoidConfirmed&) const = default;
  };
  struct OrderVoided {
    Result<std::vector<Order>> result{};
    bool operator==(const OrderVoided&) const = default;
  };
  struct OpenOrdersChanged {
    Result<std::vector<Order>> result{};
    bool operator==(const OpenOrdersChanged&) const = default;
  };

  // Dining tables
  struct TablesLoaded {
    Result<std::vector<DiningTable>> result{};
    bool operator==(const TablesLoaded&) const = default;
  };
  struct NewTablePressed {
    bool operator==(const NewTablePressed&) const = default;
  };
  struct EditTablePressed {
    DiningTable table{};
    bool operator==(const EditTablePressed&) const = default;
  };
  struct TableNumberChanged {
    std::string text{};
    bool operator==(const TableNumberChanged&) const = default;
  };
  struct TableSeatsChanged {
    std::string text{};
    bool operator==(const TableSeatsChanged&) const = default;
  };
  struct TableReservedSelected {
    bool reserved{};
    bool operator==(const TableReservedSelected&) const = default;
  };
  struct TableFormCancelled {
    bool operator==(const TableFormCancelled&) const = default;
  };
  struct TableFormSubmitted {
    bool operator==(const TableFormSubmitted&) const = default;
  };
  struct TableSaved {
    Result<std::vector<DiningTable>> result{};
    bool operator==(const TableSaved&) const = default;
  };

  // Refunds, payment method, split bill, discount, tip and modifiers
  struct RefundPressed {
    int64_t sale_id{};
    int64_t total_cents{};
    int64_t refunded_cents{};
    bool operator==(const RefundPressed&) const = default;
  };
  struct RefundDialogCancelled {
    bool operator==(const RefundDialogCancelled&) const = default;
  };
  struct RefundAmountChanged {
    std::string text{};
    bool operator==(const RefundAmountChanged&) const = default;
  };
  struct RefundMethodSelected {
    PaymentMethod method{};
    bool operator==(const RefundMethodSelected&) const = default;
  };
  struct PaymentMethodSelected {
    PaymentMethod method{};
    bool operator==(const PaymentMethodSelected&) const = default;
  };
  struct RefundReasonChanged {
    std::string text{};
    bool operator==(const RefundReasonChanged&) const = default;
  };
  struct RefundConfirmed {
    bool operator==(const RefundConfirmed&) const = default;
  };
  struct RefundDone {
    Status result{};
    bool operator==(const RefundDone& o) const { return same_status(result, o.result); }
  };
  struct SplitBillPressed {
    bool operator==(const SplitBillPressed&) const = default;
  };
  struct SplitDialogCancelled {
    bool operator==(const SplitDialogCancelled&) const = default;
  };
  struct SplitQuantityChanged {
    size_t line{};
    uint32_t quantity{};
    bool operator==(const SplitQuantityChanged&) const = default;
  };
  struct SplitDiscountChanged {
    std::string text{};
    bool operator==(const SplitDiscountChanged&) const = default;
  };
  struct SplitTipChanged {
    std::string text{};
    bool operator==(const SplitTipChanged&) const = default;
  };
  struct SplitMethodSelected {
    PaymentMethod method{};
    bool operator==(const SplitMethodSelected&) const = default;
  };
  struct SplitChargePressed {
    bool operator==(const SplitChargePressed&) const = default;
  };
  struct SplitCheckoutDone {
    Result<std::pair<int64_t, std::vector<Order>>> result{};  // the sale id and the open orders
    Receipt receipt{};
    bool operator==(const SplitCheckoutDone&) const = default;
  };
  struct DiscountChanged {
    std::string text{};
    bool operator==(const DiscountChanged&) const = default;
  };
  struct TipChanged {
    std::string text{};
    bool operator==(const TipChanged&) const = default;
  };
  struct ModifyLinePressed {
    size_t line{};
    bool operator==(const ModifyLinePressed&) const = default;
  };
  struct ModifiersChanged {
    std::string text{};
    bool operator==(const ModifiersChanged&) const = default;
  };
  struct ModifiersSaved {
    bool operator==(const ModifiersSaved&) const = default;
  };
  struct ModifiersCancelled {
    bool operator==(const ModifiersCancelled&) const = default;
  };

  // Settings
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

  // Checkout and the sale's receipt
  struct PayPressed {
    bool operator==(const PayPressed&) const = default;
  };
  struct CheckoutDone {
    Receipt receipt{};
    Result<int64_t> result{};  // the new sale's id
    bool operator==(const CheckoutDone&) const = default;
  };
  struct ReceiptPrinted {
    Status result{};
    int64_t sale_id{};
    bool operator==(const ReceiptPrinted& o) const {
      return same_status(result, o.result) && sale_id == o.sale_id;
    }
  };

  // Windows and keys
  struct CustomerDisplayPressed {
    bool operator==(const CustomerDisplayPressed&) const = default;
  };
  struct KitchenDisplayPressed {
    bool operator==(const KitchenDisplayPressed&) const = default;
  };
  struct WindowOpened {
    bool operator==(const WindowOpened&) const = default;
  };
  struct WindowClosed {
    ui::WindowId window;
    bool operator==(const WindowClosed&) const = default;
  };
  struct KeyPressed {
    ui::Key key{};
    std::string character{};  // the logical character when key is ui::Key::Character
    ui::Modifiers modifiers{};
    ui::WindowId window;
    bool operator==(const KeyPressed&) const = default;
  };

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

inline constexpr size_t kMessageKinds = std::variant_size_v<MessageKinds::Variant>;
static_assert(kMessageKinds == 138);

namespace message_detail {
template <class Kind, class... Kinds>
constexpr size_t index_of(std::variant<Kinds...>*) {
  size_t index = 0;
  bool found = ((std::is_same_v<Kind, Kinds> ? true : (++index, false)) || ...);
  return found ? index : sizeof...(Kinds);
}
}  // namespace message_detail

// The tag of a kind: its place in the catalogue, as Message::index() reports it.
template <class Kind>
constexpr size_t message_tag() {
  return message_detail::index_of<Kind>(static_cast<MessageKinds::Variant*>(nullptr));
}
