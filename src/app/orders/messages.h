#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/message_support.h"
#include "models/enums.h"
#include "models/menu.h"
#include "models/orders.h"
#include "models/sales.h"
#include "models/table_number.h"
#include "util/result.h"

// The cart, open orders, checkout and their dialogs: update_orders.
// Each kind is a plain value; its place in the catalogue (app/message.h) is its tag.
struct OrdersMessages {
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
    std::optional<int64_t> order_id{};  // the saved order the cart held; none for a new draft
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
    int64_t order_id{};  // the order voided
    bool operator==(const OrderVoided&) const = default;
  };
  struct OpenOrdersChanged {
    Result<std::vector<Order>> result{};
    bool operator==(const OpenOrdersChanged&) const = default;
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
    int64_t order_id{};  // the order split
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

  // Checkout and the sale's receipt
  struct PayPressed {
    bool operator==(const PayPressed&) const = default;
  };
  struct CheckoutDone {
    Receipt receipt{};
    Result<int64_t> result{};           // the new sale's id
    std::optional<int64_t> order_id{};  // the held order paid; none for a new draft
    bool operator==(const CheckoutDone&) const = default;
  };
  struct ReceiptPrinted {
    Status result{};
    int64_t sale_id{};
    bool operator==(const ReceiptPrinted& o) const {
      return same_status(result, o.result) && sale_id == o.sale_id;
    }
  };

  using Kinds = std::variant<
      ServiceTypeSelected, TableSelected, AddItemPressed, DecrementLinePressed, RemoveLinePressed,
      ClearOrVoidPressed, HoldOrderPressed, SendToKitchenPressed, OrderSaved, OpenOrdersLoaded,
      ResumeOrderPressed, SetOrderStatusPressed, MergeSourceSelected, MergeIntoPressed,
      MoveOrderPressed, MoveCancelled, MoveToTableSelected, VoidOrderPressed, VoidDialogCancelled,
      VoidReasonChanged, VoidConfirmed, OrderVoided, OpenOrdersChanged, RefundPressed,
      RefundDialogCancelled, RefundAmountChanged, RefundMethodSelected, PaymentMethodSelected,
      RefundReasonChanged, RefundConfirmed, RefundDone, SplitBillPressed, SplitDialogCancelled,
      SplitQuantityChanged, SplitDiscountChanged, SplitTipChanged, SplitMethodSelected,
      SplitChargePressed, SplitCheckoutDone, DiscountChanged, TipChanged, ModifyLinePressed,
      ModifiersChanged, ModifiersSaved, ModifiersCancelled, PayPressed, CheckoutDone,
      ReceiptPrinted>;
};

// One message of this area, as update_orders receives it.
using OrdersMessage = OrdersMessages::Kinds;
