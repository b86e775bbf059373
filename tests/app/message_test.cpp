#include "app/message.h"

#include <gtest/gtest.h>

// The routing of updates goes by tag, so the borders of every area must sit where they belong.
static_assert(message_tag<Message::InitialDataLoaded>() == 0);
static_assert(message_tag<Message::LanguageSelected>() == 1);
static_assert(message_tag<Message::SetupRestaurantNameChanged>() == 2);
static_assert(message_tag<Message::SignOutPressed>() == 12);
static_assert(message_tag<Message::UsersLoaded>() == 13);
static_assert(message_tag<Message::UserSaved>() == 23);
static_assert(message_tag<Message::ReportRefreshPressed>() == 24);
static_assert(message_tag<Message::ShiftSaved>() == 43);
static_assert(message_tag<Message::BackupPressed>() == 44);
static_assert(message_tag<Message::RestoreDone>() == 48);
static_assert(message_tag<Message::ScreenSelected>() == 49);
static_assert(message_tag<Message::MenuSearchChanged>() == 50);
static_assert(message_tag<Message::MenuItemSaved>() == 63);
static_assert(message_tag<Message::ServiceTypeSelected>() == 64);
static_assert(message_tag<Message::OpenOrdersChanged>() == 86);
static_assert(message_tag<Message::TablesLoaded>() == 87);
static_assert(message_tag<Message::TableSaved>() == 95);
static_assert(message_tag<Message::RefundPressed>() == 96);
static_assert(message_tag<Message::PaymentMethodSelected>() == 100);
static_assert(message_tag<Message::ModifiersCancelled>() == 117);
static_assert(message_tag<Message::TaxRateChanged>() == 118);
static_assert(message_tag<Message::GeneralSettingsSaved>() == 129);
static_assert(message_tag<Message::PayPressed>() == 130);
static_assert(message_tag<Message::ReceiptPrinted>() == 132);
static_assert(message_tag<Message::CustomerDisplayPressed>() == 133);
static_assert(message_tag<Message::WindowOpened>() == 135);
static_assert(message_tag<Message::WindowClosed>() == 136);
static_assert(message_tag<Message::KeyPressed>() == 137);

TEST(Message, IndexIsTheTag) {
  EXPECT_EQ(Message(Message::SignInSubmitted{}).index(), 10u);
  EXPECT_EQ(Message(Message::KeyPressed{ui::Key::Enter, "", {}, ui::WindowId::unique()}).index(),
            137u);
  Message m = Message::TipChanged{"2.50"};
  ASSERT_TRUE(std::holds_alternative<Message::TipChanged>(m));
  EXPECT_EQ(std::get<Message::TipChanged>(m).text, "2.50");
  EXPECT_EQ(std::visit([](const auto& kind) { return sizeof(kind) > 0; }, m), true);
}

TEST(Message, ACopyOwnsItsPayload) {
  MenuItem rice;
  rice.name = "Sticky rice";
  Message original = Message::MenuItemSaved{std::vector<MenuItem>{rice}};
  Message copy = original;
  std::get<Message::MenuItemSaved>(copy).result->front().name = "Changed";
  std::get<Message::MenuItemSaved>(copy).result->push_back(rice);

  const auto& kept = std::get<Message::MenuItemSaved>(original).result;
  ASSERT_EQ(kept->size(), 1u);
  EXPECT_EQ(kept->front().name, "Sticky rice");
  EXPECT_NE(copy, original);
}
