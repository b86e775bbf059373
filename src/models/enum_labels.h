#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "models/enum_types.h"

// The English labels of the values the screens show in both languages, as every view, receipt
// and export shows them: the one table the screens' Lao twins stand beside.
namespace enum_labels {

template <class E, std::size_t N>
using Table = std::array<std::pair<E, std::string_view>, N>;

// Also the stored text of a service type.
inline constexpr Table<ServiceType, 3> kServiceType{{{ServiceType::DineIn, "Dine in"},
                                                     {ServiceType::Takeaway, "Takeaway"},
                                                     {ServiceType::Delivery, "Delivery"}}};
inline constexpr Table<OrderStatus, 6> kOrderStatus{{{OrderStatus::Open, "Open"},
                                                     {OrderStatus::SentToKitchen, "In kitchen"},
                                                     {OrderStatus::Ready, "Ready"},
                                                     {OrderStatus::Billing, "Billing"},
                                                     {OrderStatus::Paid, "Paid"},
                                                     {OrderStatus::Cancelled, "Cancelled"}}};
inline constexpr Table<TableStatus, 4> kTableStatus{{{TableStatus::Vacant, "Vacant"},
                                                     {TableStatus::Occupied, "Occupied"},
                                                     {TableStatus::Billing, "Billing"},
                                                     {TableStatus::Reserved, "Reserved"}}};
inline constexpr Table<PaymentMethod, 4> kPaymentMethod{
    {{PaymentMethod::Cash, "Cash"},
     {PaymentMethod::Card, "Card"},
     {PaymentMethod::BankTransfer, "Bank transfer"},
     {PaymentMethod::Other, "Other"}}};

template <class E, std::size_t N>
constexpr std::string_view text_of(const Table<E, N>& table, E value) {
  for (const auto& [e, text] : table)
    if (e == value) return text;
  return {};
}

}  // namespace enum_labels
