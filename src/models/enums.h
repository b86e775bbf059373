#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "models/enum_types.h"

// Stored texts are what the database holds; labels are the English display texts.

inline constexpr ServiceType kServiceTypes[] = {ServiceType::DineIn, ServiceType::Takeaway,
                                                ServiceType::Delivery};
inline constexpr PaymentMethod kPaymentMethods[] = {
    PaymentMethod::Cash, PaymentMethod::Card, PaymentMethod::BankTransfer, PaymentMethod::Other};
inline constexpr Screen kScreens[] = {Screen::Pos,      Screen::Menu,   Screen::Users,
                                      Screen::Report,   Screen::Tables, Screen::Settings,
                                      Screen::Receipts, Screen::Shifts};

std::string_view stored_text(MenuItemStatus s);
std::string_view stored_text(OrderStatus s);
std::string_view stored_text(ServiceType s);
std::string_view stored_text(PaymentMethod m);
std::string_view stored_text(UserRole r);
std::string_view stored_text(UserStatus s);

std::string_view menu_item_status_label(MenuItemStatus s);
std::string_view order_status_label(OrderStatus s);
std::string_view service_type_label(ServiceType s);
std::string_view payment_method_label(PaymentMethod m);
std::string_view user_role_label(UserRole r);
std::string_view user_status_label(UserStatus s);
std::string_view table_status_label(TableStatus s);
std::string_view screen_label(Screen s);
std::string_view language_label(Language l);

// The service and its table where it has one, parted by `separator`: "Dine in · Table 4" on a
// screen, "Dine in - Table 4" on paper and in an export; the service alone without a table.
std::string service_with_table(std::string_view service, std::optional<int64_t> table,
                               std::string_view separator);

// Lenient: only the exact text "inactive" is inactive.
MenuItemStatus read_menu_item_status(std::string_view stored);
// Lenient, for stored sales: unknown texts read as cash.
PaymentMethod read_payment_method_lenient(std::string_view stored);
// Strict readers give none for any other text; callers name the error.
std::optional<OrderStatus> read_order_status(std::string_view stored);
std::optional<ServiceType> read_service_type(std::string_view stored);
std::optional<PaymentMethod> read_payment_method(std::string_view stored);
std::optional<UserStatus> read_user_status(std::string_view stored);
std::optional<UserRole> parse_role(std::string_view text);

// The label of a known stored method, else the stored text itself.
std::string payment_method_display(std::string_view stored);

bool is_closed(OrderStatus s);
// Staff may open the point-of-sale, receipts and shifts screens only; an administrator every
// screen. A new screen does not build until it is put on one side or the other.
bool staff_may_open(Screen s);
