#include "models/enums.h"

#include <array>
#include <utility>

#include "models/enum_labels.h"

namespace {

using enum_labels::Table;
using enum_labels::text_of;
constexpr const auto& kServiceType = enum_labels::kServiceType;

constexpr Table<MenuItemStatus, 2> kItemStatusStored{
    {{MenuItemStatus::Active, "active"}, {MenuItemStatus::Inactive, "inactive"}}};
constexpr Table<MenuItemStatus, 2> kItemStatusLabel{
    {{MenuItemStatus::Active, "Active"}, {MenuItemStatus::Inactive, "Inactive"}}};

constexpr Table<OrderStatus, 6> kOrderStatusStored{{{OrderStatus::Open, "open"},
                                                    {OrderStatus::SentToKitchen, "sent_to_kitchen"},
                                                    {OrderStatus::Ready, "ready"},
                                                    {OrderStatus::Billing, "billing"},
                                                    {OrderStatus::Paid, "paid"},
                                                    {OrderStatus::Cancelled, "cancelled"}}};

constexpr Table<PaymentMethod, 4> kMethodStored{{{PaymentMethod::Cash, "cash"},
                                                 {PaymentMethod::Card, "card"},
                                                 {PaymentMethod::BankTransfer, "bank_transfer"},
                                                 {PaymentMethod::Other, "other"}}};

constexpr Table<UserRole, 2> kRoleStored{{{UserRole::Admin, "admin"}, {UserRole::Staff, "staff"}}};
constexpr Table<UserRole, 2> kRoleLabel{{{UserRole::Admin, "Admin"}, {UserRole::Staff, "Staff"}}};
constexpr Table<UserStatus, 2> kUserStatusStored{
    {{UserStatus::Active, "active"}, {UserStatus::Inactive, "inactive"}}};
constexpr Table<UserStatus, 2> kUserStatusLabel{
    {{UserStatus::Active, "Active"}, {UserStatus::Inactive, "Inactive"}}};

constexpr Table<Screen, 8> kScreenLabel{{{Screen::Pos, "POS"},
                                         {Screen::Menu, "Menu"},
                                         {Screen::Users, "Users"},
                                         {Screen::Report, "Report"},
                                         {Screen::Tables, "Tables"},
                                         {Screen::Settings, "Settings"},
                                         {Screen::Receipts, "Receipts"},
                                         {Screen::Shifts, "Shifts"}}};

constexpr Table<Language, 2> kLanguageLabel{
    {{Language::English, "English"}, {Language::Lao, "ລາວ"}}};

template <class E, std::size_t N>
constexpr std::optional<E> value_of(const Table<E, N>& table, std::string_view text) {
  for (const auto& [e, t] : table)
    if (t == text) return e;
  return std::nullopt;
}

}  // namespace

std::string_view stored_text(MenuItemStatus s) {
  return text_of(kItemStatusStored, s);
}
std::string_view stored_text(OrderStatus s) {
  return text_of(kOrderStatusStored, s);
}
std::string_view stored_text(ServiceType s) {
  return text_of(kServiceType, s);
}
std::string_view stored_text(PaymentMethod m) {
  return text_of(kMethodStored, m);
}
std::string_view stored_text(UserRole r) {
  return text_of(kRoleStored, r);
}
std::string_view stored_text(UserStatus s) {
  return text_of(kUserStatusStored, s);
}

std::string_view menu_item_status_label(MenuItemStatus s) {
  return text_of(kItemStatusLabel, s);
}
std::string_view order_status_label(OrderStatus s) {
  return text_of(enum_labels::kOrderStatus, s);
}
std::string_view service_type_label(ServiceType s) {
  return text_of(kServiceType, s);
}
std::string_view payment_method_label(PaymentMethod m) {
  return text_of(enum_labels::kPaymentMethod, m);
}
std::string_view user_role_label(UserRole r) {
  return text_of(kRoleLabel, r);
}
std::string_view user_status_label(UserStatus s) {
  return text_of(kUserStatusLabel, s);
}
std::string_view table_status_label(TableStatus s) {
  return text_of(enum_labels::kTableStatus, s);
}
std::string_view screen_label(Screen s) {
  return text_of(kScreenLabel, s);
}
std::string_view language_label(Language l) {
  return text_of(kLanguageLabel, l);
}

std::string service_with_table(std::string_view service, std::optional<int64_t> table,
                               std::string_view separator) {
  std::string text(service);
  if (table) text.append(separator).append("Table ").append(std::to_string(*table));
  return text;
}

MenuItemStatus read_menu_item_status(std::string_view stored) {
  return stored == "inactive" ? MenuItemStatus::Inactive : MenuItemStatus::Active;
}

PaymentMethod read_payment_method_lenient(std::string_view stored) {
  return read_payment_method(stored).value_or(PaymentMethod::Cash);
}

std::optional<OrderStatus> read_order_status(std::string_view stored) {
  return value_of(kOrderStatusStored, stored);
}
std::optional<ServiceType> read_service_type(std::string_view stored) {
  return value_of(kServiceType, stored);
}
std::optional<PaymentMethod> read_payment_method(std::string_view stored) {
  return value_of(kMethodStored, stored);
}
std::optional<UserStatus> read_user_status(std::string_view stored) {
  return value_of(kUserStatusStored, stored);
}
std::optional<UserRole> parse_role(std::string_view text) {
  return value_of(kRoleStored, text);
}

std::string payment_method_display(std::string_view stored) {
  if (auto m = read_payment_method(stored)) return std::string(payment_method_label(*m));
  return std::string(stored);
}

bool is_closed(OrderStatus s) {
  return s == OrderStatus::Paid || s == OrderStatus::Cancelled;
}

bool staff_may_open(Screen s) {
  switch (s) {
    case Screen::Pos:
    case Screen::Receipts:
    case Screen::Shifts:
      return true;
    case Screen::Menu:
    case Screen::Users:
    case Screen::Report:
    case Screen::Tables:
    case Screen::Settings:
      return false;
  }
  return false;
}
