/*
 * Pins the Message catalogue. The static_asserts fix the tags of the kinds at each area border.
 * The tests then check that a Message's index equals message_tag of the kind it holds, and that
 * every default-constructible kind survives a button's on_press and the erase/take round trip
 * unchanged. They also check that each tag's area in MessageAreas matches the range table here,
 * and that the task replies are exactly the listed kinds.
 */
#include "app/message.h"

#include <any>
#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "app/message_areas.h"
#include "ui/element.h"

// The catalogue's order, pinned at the borders between areas: a kind added or moved shows here.
static_assert(message_tag<Message::InitialDataLoaded>() == 0);
static_assert(message_tag<Message::LanguageSelected>() == 1);
static_assert(message_tag<Message::SetupRestaurantNameChanged>() == 2);
// SignOutPressed closes the Auth range at 12 and UsersLoaded opens Users at 13. Each adjacent pair
// of asserts marks such a border, matching the ranges in routed_area.
static_assert(message_tag<Message::SignOutPressed>() == 12);
static_assert(message_tag<Message::UsersLoaded>() == 13);
static_assert(message_tag<Message::UserSaved>() == 23);
static_assert(message_tag<Message::ReportRefreshPressed>() == 24);
static_assert(message_tag<Message::ExportDone>() == 28);
static_assert(message_tag<Message::ReceiptsLoaded>() == 29);
static_assert(message_tag<Message::ReprintPrinted>() == 37);
static_assert(message_tag<Message::ShiftsLoaded>() == 38);
static_assert(message_tag<Message::ShiftSaved>() == 43);
static_assert(message_tag<Message::BackupPressed>() == 44);
static_assert(message_tag<Message::RestoreDone>() == 48);
// ScreenSelected sits alone at 49 between Settings and Menu, and routed_area gives it to Session.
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
  // SignInSubmitted is tag 10, inside the Auth range 2 to 12.
  EXPECT_EQ(Message(Message::SignInSubmitted{}).index(), 10u);
  EXPECT_EQ(Message(Message::KeyPressed{ui::Key::Enter, "", {}, ui::WindowId::unique()}).index(),
            137u);
  Message m = Message::TipChanged{"2.50"};
  ASSERT_TRUE(std::holds_alternative<Message::TipChanged>(m));
  EXPECT_EQ(std::get<Message::TipChanged>(m).text, "2.50");
  // A visit reaches the kind the message holds.
  EXPECT_EQ(std::visit([]<class Kind>(const Kind&) { return message_tag<Kind>(); }, m),
            message_tag<Message::TipChanged>());
}

namespace {

// Each kind as a control carries it, and as a task's reply or a subscription hands it over.
template <class... Kinds>
void expect_every_kind_comes_back_as_itself(std::variant<Kinds...>*) {
  auto one = [&]<class Kind>(std::type_identity<Kind>) {
    // Kinds with no default constructor are skipped, since both Kind{} and in_place_type
    // construction need one.
    if constexpr (std::is_default_constructible_v<Kind>) {
      const Message expected{std::in_place_type<Kind>};
      const auto pressed = ui::button<Message>("press").on_press(Kind{}).press_message();
      ASSERT_TRUE(pressed) << message_tag<Kind>();
      EXPECT_EQ(pressed->index(), message_tag<Kind>());
      EXPECT_EQ(*pressed, expected) << message_tag<Kind>();
      // erase wraps the optional message into an ErasedMessage and take unwraps it; the result
      // must equal the same default-built message.
      EXPECT_EQ(ui::take<Message>(ui::erase(std::optional<Message>(Kind{}))), expected)
          << message_tag<Kind>();
    }
  };
  (one(std::type_identity<Kinds>{}), ...);
}

}  // namespace

// A press reaches its handler only if the kind it carries comes back out as that kind, with
// its payload; anything else is no message.
TEST(Message, EveryKindAControlCarriesComesBackAsItself) {
  // A null Message::Variant* carries only its type, which lets the template deduce the full list
  // of kinds to expand.
  expect_every_kind_comes_back_as_itself(static_cast<Message::Variant*>(nullptr));

  MenuItem rice;
  rice.name = "Sticky rice";
  const auto saved = ui::button<Message>("save")
                         .on_press(Message::MenuItemSaved{std::vector<MenuItem>{rice}})
                         .press_message();
  ASSERT_TRUE(saved && std::holds_alternative<Message::MenuItemSaved>(*saved));
  EXPECT_EQ(std::get<Message::MenuItemSaved>(*saved).result->front().name, "Sticky rice");

  EXPECT_FALSE(ui::button<Message>("none").on_press(std::nullopt).press_message());
  // An erased value of another type, here a string naming a kind, decodes to no message, and so
  // does an empty one.
  EXPECT_FALSE(ui::decode<Message>(ui::ErasedMessage(std::string("TipChanged"))));
  EXPECT_FALSE(ui::decode<Message>(ui::ErasedMessage()));
}

namespace {

// The areas by their place in MessageAreas.
enum Area : size_t {
  Session,
  Auth,
  Users,
  Report,
  Receipts,
  Shifts,
  Settings,
  Menu,
  Orders,
  Tables,
  Windows
};

template <class Kind, class... Areas>
constexpr size_t place_of_area(KindList<Areas...>) {
  size_t place = 0;
  ((std::is_same_v<AreaMessageOf<Kind>, Areas> ? false : (++place, true)) && ...);
  return place;
}

template <size_t... Tag>
constexpr std::array<size_t, sizeof...(Tag)> area_by_tag(std::index_sequence<Tag...>) {
  // One entry per tag from 0 to kMessageKinds - 1, each the area place of that tag's alternative.
  return {place_of_area<std::variant_alternative_t<Tag, Message::Variant>>(MessageAreas{})...};
}

// Which area each tag belongs to, by ranges of the catalogue's order. Routing goes by type; this
// catches a kind whose area's list is not the one its place in the catalogue says.
constexpr size_t routed_area(size_t tag) {
  struct Range {
    size_t first, last;
    Area area;
  };
  constexpr Range table[] = {
      {0, 1, Session},      {2, 12, Auth},      {13, 23, Users},     {24, 28, Report},
      {29, 37, Receipts},   {38, 43, Shifts},   {44, 48, Settings},  {49, 49, Session},
      {50, 63, Menu},       {64, 86, Orders},   {87, 95, Tables},    {96, 117, Orders},
      {118, 129, Settings}, {130, 132, Orders}, {133, 137, Windows},
  };
  for (const Range& r : table)
    if (r.first <= tag && tag <= r.last) return r.area;
  // sizeof table is a byte count larger than any Area value, so a tag outside every range never
  // matches a real area place.
  return sizeof table;
}

}  // namespace

TEST(Message, EachTagGoesToTheAreaOfItsRange) {
  constexpr auto areas = area_by_tag(std::make_index_sequence<kMessageKinds>{});
  for (size_t tag = 0; tag < kMessageKinds; ++tag) EXPECT_EQ(areas[tag], routed_area(tag)) << tag;
}

namespace {

template <size_t... Tag>
std::vector<size_t> reply_tags(std::index_sequence<Tag...>) {
  std::vector<size_t> tags;
  ((TaskReply<std::variant_alternative_t<Tag, Message::Variant>> ? tags.push_back(Tag) : void()),
   ...);
  return tags;
}

}  // namespace

// The count of tasks in flight goes down by exactly these: one reply a task, none from a widget
// or a window.
TEST(Message, TheTasksRepliesAreTheKindsThatCarryAResult) {
  using M = Message;
  // Kept in tag order; a reply kind added inside the catalogue must be inserted here at its place.
  const std::vector<size_t> replies = {
      message_tag<M::InitialDataLoaded>(),
      message_tag<M::SetupDone>(),
      message_tag<M::SignInDone>(),
      message_tag<M::UsersLoaded>(),
      message_tag<M::UserSaved>(),
      message_tag<M::ReportLoaded>(),
      message_tag<M::ExportDone>(),
      message_tag<M::ReceiptsLoaded>(),
      message_tag<M::ReceiptPreviewLoaded>(),
      message_tag<M::ReprintLoaded>(),
      message_tag<M::ReprintPrinted>(),
      message_tag<M::ShiftsLoaded>(),
      message_tag<M::ShiftSaved>(),
      message_tag<M::BackupDone>(),
      message_tag<M::RestoreDone>(),
      message_tag<M::CategoryAdded>(),
      message_tag<M::MenuItemSaved>(),
      message_tag<M::OrderSaved>(),
      message_tag<M::OpenOrdersLoaded>(),
      message_tag<M::OrderVoided>(),
      message_tag<M::OpenOrdersChanged>(),
      message_tag<M::TablesLoaded>(),
      message_tag<M::TableSaved>(),
      message_tag<M::RefundDone>(),
      message_tag<M::SplitCheckoutDone>(),
      message_tag<M::FinancialSettingsSaved>(),
      message_tag<M::GeneralSettingsSaved>(),
      message_tag<M::CheckoutDone>(),
      message_tag<M::ReceiptPrinted>(),
  };
  EXPECT_EQ(reply_tags(std::make_index_sequence<kMessageKinds>{}), replies);
  EXPECT_TRUE(is_task_reply(M::ReceiptPrinted{}));
  EXPECT_FALSE(is_task_reply(M::PayPressed{}));
  EXPECT_FALSE(is_task_reply(M::WindowOpened{}));
}
