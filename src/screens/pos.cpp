#include "screens/pos.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "app/message.h"
#include "app/orders/typed_amounts.h"
#include "screens/common/figures.h"
#include "screens/common/menu_filter.h"
#include "screens/common/screen_texts.h"
#include "screens/common/ui_text.h"
#include "screens/payment_pick_list.h"
#include "screens/pos_dialogs.h"
#include "screens/pos_orders.h"
#include "util/money.h"

namespace {

View label(std::string_view text, const Wording& l) {
  return ui::text<Message>(std::string(text)).font(l.font);
}

View order_button(std::string_view text, const Wording& l, std::optional<Message> press) {
  return ui::button<Message>(label(text, l).center_x())
      .padding(10, 10)
      .width(ui::Fill)
      .on_press(std::move(press));
}

// Selectable when free, or when it holds the order being edited, or when neither the table nor
// the cart has a saved order.
bool table_selectable(const App& app, const DiningTable& t) {
  if (t.status == TableStatus::Vacant) return true;
  return t.active_order_id == app.active_order_id;
}

View table_picker(const App& app, const Wording& l) {
  if (app.service_type != ServiceType::DineIn) return label(l(UiText::NoTableRequired), l);
  if (app.tables.empty()) return label(l(UiText::NoTablesConfigured), l);
  std::vector<View> chips{label(l(pos_text::kTable), l)};
  for (const DiningTable& t : app.tables) {
    const std::string_view status = l(ui_text_of(t.status));
    std::string text = t.number == app.selected_table ? fmt::format("[{} · {}]", t.number, status)
                                                      : fmt::format("{} · {}", t.number, status);
    chips.push_back(ui::button<Message>(label(text, l))
                        .padding(6, 10)
                        .on_press(table_selectable(app, t)
                                      ? unless_busy(app.busy, Message::TableSelected{t.number})
                                      : std::nullopt));
  }
  return ui::scrollable<Message>(
             ui::row<Message>(std::move(chips)).spacing(6).align_y(ui::Align::Center))
      .direction(ui::Direction::Horizontal)
      .width(ui::Fill)
      .height(ui::Shrink);
}

View order_type_block(const App& app, const Wording& l) {
  std::vector<View> choices;
  for (ServiceType s : kServiceTypes) {
    std::optional<Message> press = unless_busy(app.busy, Message::ServiceTypeSelected{s});
    std::string text(l(ui_text_of(s)));
    if (s == app.service_type) text = fmt::format("✓ {}", text);
    choices.push_back(
        ui::button<Message>(label(text, l)).padding(8, 14).on_press(std::move(press)));
  }
  // In a narrow window the choices go on to further lines rather than push the order column out.
  return ui::column<Message>(
             {ui::row<Message>(std::move(choices)).spacing(8).flow(true), table_picker(app, l)})
      .spacing(8);
}

View menu_tile(const MenuItem& item, bool busy, const Wording& l) {
  const bool inactive = item.status == MenuItemStatus::Inactive;
  // A 5:3 cell at most 200 wide holds two lines of a name over one bottom line only with no
  // spacing or padding in height: the fonts' own line gaps part the lines, and the free space
  // parts the name from the bottom line when there is any. The category shares the bottom line
  // with the price while both fit it whole, else it takes a line of its own above the price and
  // is cut short only when wider than the tile; the price is drawn in the default font, whose
  // line is lower than the Lao font's, and the inactive label stands beside the name: so a Lao
  // name gets two lines too. A longer name is cut short with "…", and the tooltip shows it whole.
  View top = ui::row<Message>({label(item.name, l).size(17).elide(true).width(ui::Fill),
                               label(inactive ? l(UiText::Inactive) : "", l).size(11).wrap(false)})
                 .spacing(6);
  View bottom = ui::row<Message>(
                    {label(item.category, l)
                         .size(12)
                         .wrap(false)
                         .elide(true)
                         .fits(std::make_shared<const std::vector<std::string>>(1, item.category))
                         .width(ui::Fill),
                     figure(format_money(item.price_cents)).size(20)})
                    .spacing(6)
                    .align_y(ui::Align::Center)
                    .flow(true);
  View content =
      ui::column<Message>({std::move(top), ui::vertical_space<Message>(), std::move(bottom)})
          .padding(0, 12)
          .height(ui::Fill);
  return ui::button<Message>(std::move(content))
      .padding(5, 10)
      .width(ui::Fill)
      .height(ui::Fill)
      // A tile keeps its widgets while the search narrows.
      .id(fmt::format("menu-tile-{}", item.id))
      // A name cut short shows whole here.
      .tooltip(item.name)
      .on_press(inactive ? std::nullopt : unless_busy(busy, Message::AddItemPressed{item}));
}

// The tiles of the items that pass the search and the category chips, in menu order.
std::vector<View> menu_grid(const App& app, const Wording& l) {
  const MenuFilter filter(app.category_filter, app.menu_search);
  std::vector<View> tiles;
  for (const MenuItem& item : app.menu_items)
    if (filter.shows(item)) tiles.push_back(menu_tile(item, app.busy, l));
  return tiles;
}

constexpr float kTileMaxWidth = 200;

View menu_column(const App& app, const Wording& l) {
  std::vector<View> chips{segment_button(app.category_filter, std::string(kAllCategories),
                                         std::string(l(UiText::All)), l.font)};
  for (std::string& name : category_chip_names(app.menu_items))
    chips.push_back(segment_button(app.category_filter, name, name, l.font));
  // The title stands beside the search box, the parts stand closer and the status line has less
  // padding: on a screen 768 high, with the strip and the move picker, that height is what gives
  // the grid a whole row of tiles in Lao.
  return ui::column<Message>(
             {ui::row<Message>(
                  {label(l(UiText::Menu), l).size(24).wrap(false),
                   ui::text_input<Message>(std::string(l(UiText::SearchMenu)), app.menu_search)
                       .padding(12)
                       .font(l.font)
                       .id("menu-search-input")
                       .width(ui::Fill)
                       .on_input(
                           [](std::string text) { return Message::MenuSearchChanged{text}; })})
                  .spacing(12)
                  .align_y(ui::Align::Center),
              ui::scrollable<Message>(ui::row<Message>(std::move(chips)).spacing(8))
                  .direction(ui::Direction::Horizontal)
                  .width(ui::Fill)
                  .height(ui::Shrink),
              ui::container<Message>(ui::text<Message>(app.status).size(13).elide(true))
                  .padding(4, 12),
              ui::lazy_grid<Message>(menu_grid(app, l))
                  .max_cell_width(kTileMaxWidth)
                  .spacing(10)
                  .aspect_ratio(5, 3)
                  .min_height(kTileMaxWidth * 3 / 5)})
      .spacing(8)
      .width(ui::Fill)
      .height(ui::Fill);
}

std::string order_title(const App& app, const Wording& l) {
  const std::string_view order = l(UiText::Order);
  std::string base = app.service_type == ServiceType::DineIn
                         ? fmt::format("{} {} {}", l(pos_text::kTable), app.selected_table, order)
                         : fmt::format("{} {}", l(ui_text_of(app.service_type)), order);
  if (!app.active_order_id) return base;
  return fmt::format("#{} · {} · {}", *app.active_order_id, base,
                     l(ui_text_of(app.active_order_status)));
}

// A line's unit price sits beside its amount, so that the buttons keep their row in Lao too; its
// modifiers, as long as the cashier typed them, wrap on a line of their own under the buttons.
// Names and amounts break within the column rather than widen it.
View cart_line(const OrderLine& line, size_t index, bool busy, const Wording& l) {
  const int64_t amount = line.item.price_cents * static_cast<int64_t>(line.quantity);
  auto small = [&](std::string text, std::optional<Message> press, bool with_font) {
    View t = ui::text<Message>(std::move(text));
    if (with_font) t.font(l.font);
    return ui::button<Message>(std::move(t)).padding(5, 10).on_press(std::move(press));
  };
  std::vector<View> parts{
      ui::row<Message>(
          {label(line.item.name, l).size(16).elide(true).width(ui::Fill),
           label(fmt::format("{} / {}", format_money(line.item.price_cents), l(pos_text::kItem)), l)
               .size(12)
               .wrap(false),
           figure(format_money(amount))})
          .spacing(8)
          .align_y(ui::Align::Center),
      ui::row<Message>({small("−", unless_busy(busy, Message::DecrementLinePressed{index}), false),
                        figure(std::to_string(line.quantity)).size(16),
                        small("+", unless_busy(busy, Message::AddItemPressed{line.item}), false),
                        ui::horizontal_space<Message>(),
                        small(std::string(l(UiText::Remove)),
                              unless_busy(busy, Message::RemoveLinePressed{index}), true),
                        small(std::string(l(UiText::Modify)),
                              unless_busy(busy, Message::ModifyLinePressed{index}), true)})
          .spacing(8)
          .align_y(ui::Align::Center)};
  if (!line.modifiers.empty())
    parts.push_back(
        label(fmt::format("↳ {}", line.modifiers), l).size(12).elide(true).width(ui::Fill));
  return ui::container<Message>(ui::column<Message>(std::move(parts)).spacing(6))
      .padding(6, 4)
      .width(ui::Fill);
}

// The lines break between words within the column, so that every amount stays whole.
View totals_row(const App& app, const Wording& l) {
  const OrderTotals t = cart_totals(app);
  const std::string_view tip = l(pos_text::kTip);
  const std::string included = app.financial_settings.tax_inclusive
                                   ? fmt::format(" {}", l(UiText::Included))
                                   : std::string();
  return ui::row<Message>(
             {ui::column<Message>(
                  {label(
                       fmt::format("{} {}", l(pos_text::kSubtotal), format_money(t.subtotal_cents)),
                       l)
                       .size(12),
                   ui::text<Message>(fmt::format("{} -{} · {} {}", l(pos_text::kDiscount),
                                                 format_money(t.discount_cents),
                                                 l(pos_text::kService),
                                                 format_money(t.service_charge_cents)))
                       .size(11),
                   ui::text<Message>(fmt::format("{} {}{} · {} {}", l(pos_text::kTax),
                                                 format_money(t.tax_cents), included, tip,
                                                 format_money(t.tip_cents)))
                       .size(11)})
                  .spacing(2)
                  .width(ui::Fill),
              label(l(UiText::Total), l).size(16), figure(format_money(t.total_cents)).size(26)})
      .spacing(8)
      .align_y(ui::Align::Center);
}

// A line and a bit: the cart scrolls its lines in the height the column leaves it, but is
// never squeezed out of sight.
constexpr float kCartMinHeight = 110;

// Split and void share a row, as hold and send do, so that the whole column fits a window 768
// high.
View order_buttons(const App& app, const Wording& l) {
  const bool has_lines = !app.cart.empty();
  const bool past_kitchen = app.active_order_id && app.active_order_status != OrderStatus::Open &&
                            app.active_order_status != OrderStatus::SentToKitchen;
  const bool saved = app.active_order_id.has_value();
  return ui::column<Message>(
             {ui::button<Message>(
                  label(app.busy ? l(UiText::Processing) : l(UiText::PayAndCloseOrder), l)
                      .center_x())
                  .padding(15, 15)
                  .width(ui::Fill)
                  .on_press(has_lines ? unless_busy(app.busy, Message::PayPressed{})
                                      : std::nullopt),
              ui::row<Message>(
                  {order_button(l(UiText::HoldOrder), l,
                                has_lines ? unless_busy(app.busy, Message::HoldOrderPressed{})
                                          : std::nullopt),
                   order_button(app.active_order_status == OrderStatus::SentToKitchen
                                    ? l(UiText::UpdateKitchenOrder)
                                    : l(UiText::SendToKitchen),
                                l,
                                has_lines && !past_kitchen
                                    ? unless_busy(app.busy, Message::SendToKitchenPressed{})
                                    : std::nullopt)})
                  .spacing(8),
              ui::row<Message>(
                  {order_button(l(UiText::SplitBill), l,
                                has_lines && saved
                                    ? unless_busy(app.busy, Message::SplitBillPressed{})
                                    : std::nullopt),
                   order_button(saved ? l(pos_text::kVoidOrder) : l(UiText::ClearDraft), l,
                                (has_lines || saved) && (!saved || signed_in_admin(app))
                                    ? unless_busy(app.busy, Message::ClearOrVoidPressed{})
                                    : std::nullopt)})
                  .spacing(8)})
      .spacing(8)
      .width(ui::Fill);
}

View order_column(const App& app, const Wording& l) {
  uint64_t count = 0;
  for (const OrderLine& line : app.cart) count += line.quantity;
  std::vector<View> lines;
  for (size_t i = 0; i < app.cart.size(); ++i)
    lines.push_back(cart_line(app.cart[i], i, app.busy, l));

  return ui::column<Message>(
             {ui::row<Message>(
                  {label(order_title(app, l), l).size(22).width(ui::Fill),
                   label(fmt::format("{} {}", count, l(pos_text::kItems)), l).size(13)})
                  .spacing(8)
                  .align_y(ui::Align::Center),
              ui::scrollable<Message>(
                  ui::column<Message>(std::move(lines)).spacing(10).width(ui::Fill))
                  .height(ui::Fill)
                  .min_height(kCartMinHeight),
              ui::row<Message>(
                  {ui::text_input<Message>(std::string(l(pos_text::kDiscountInput)),
                                           app.discount_input)
                       .font(l.font)
                       .width(ui::Fill)
                       .on_input([](std::string t) { return Message::DiscountChanged{t}; }),
                   ui::text_input<Message>(std::string(l(pos_text::kTip)), app.tip_input)
                       .font(l.font)
                       .width(ui::Fill)
                       .on_input([](std::string t) { return Message::TipChanged{t}; })})
                  .spacing(8),
              ui::row<Message>(
                  {label(l(pos_text::kPaymentMethod), l),
                   payment_pick_list<Message::PaymentMethodSelected>(l, app.payment_method)})
                  .spacing(8)
                  .align_y(ui::Align::Center),
              totals_row(app, l), order_buttons(app, l)})
      .spacing(8)
      .width(400)
      .height(ui::Fill);
}

}  // namespace

View pos_view(const App& app) {
  const Wording l(app.language);
  // The order column takes the whole height beside the rest: its cart, inputs, totals and every
  // order button need more room than a window 768 high leaves under the order type and the strip,
  // and all but 10 px of the padding above and below.
  View left =
      ui::column<Message>({order_type_block(app, l), active_orders_strip(app), menu_column(app, l)})
          .spacing(12)
          .width(ui::Fill)
          .height(ui::Fill);
  View screen = ui::row<Message>({std::move(left), order_column(app, l)})
                    .spacing(24)
                    .padding(10, 20)
                    .width(ui::Fill)
                    .height(ui::Fill);
  // A window lower than the register needs scrolls it whole, a row of tiles and the cart's
  // least height included, instead of cutting off what lies below.
  View page = ui::scrollable<Message>(std::move(screen)).fill_view(true);
  return with_pos_dialog(app, std::move(page));
}
