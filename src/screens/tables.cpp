#include "screens/tables.h"

#include <fmt/format.h>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/message.h"

namespace {

template <class Kind>
TextMessage sends() {
  return [](std::string text) { return Kind{std::move(text)}; };
}

View table_card(const DiningTable& table, bool busy) {
  const std::string order = table.active_order_id ? fmt::format("Order #{}", *table.active_order_id)
                                                  : std::string("No active order");
  View about =
      ui::column<Message>(
          {ui::text<Message>(fmt::format("Table {}", table.number)).size(19),
           ui::text<Message>(fmt::format("{} seats · {}", static_cast<int>(table.seats), order))
               .size(12)})
          .spacing(4)
          .width(ui::Fill);
  return ui::container<Message>(
             ui::row<Message>(
                 {std::move(about),
                  ui::text<Message>(std::string(table_status_label(table.status))).width(100),
                  ui::button<Message>("Edit").padding(8, 14).on_press(
                      unless_busy(busy, Message::EditTablePressed{table}))})
                 .align_y(ui::Align::Center))
      .padding(12)
      .width(ui::Fill)
      .id(fmt::format("table-{}", table.id));  // keeps its widgets when another card changes
}

View tables_page(const App& app) {
  View header =
      ui::row<Message>({ui::column<Message>(
                            {ui::text<Message>("Tables").size(28),
                             ui::text<Message>("Configure seating and reservation availability.")})
                            .spacing(4)
                            .width(ui::Fill),
                        ui::button<Message>("+ Add table")
                            .padding(10, 16)
                            .on_press(unless_busy(app.busy, Message::NewTablePressed{}))})
          .align_y(ui::Align::Center);
  std::vector<View> badges;
  for (TableStatus s :
       {TableStatus::Vacant, TableStatus::Occupied, TableStatus::Billing, TableStatus::Reserved})
    badges.push_back(table_status_badge(app.tables, s));
  std::vector<View> cards;
  cards.reserve(app.tables.size());
  for (const DiningTable& t : app.tables) cards.push_back(table_card(t, app.busy));
  return ui::column<Message>({std::move(header), ui::row<Message>(std::move(badges)).spacing(10),
                              ui::lazy_column<Message>(std::move(cards)).spacing(8)})
      .spacing(14)
      .padding(20)
      .width(ui::Fill)
      .height(ui::Fill);
}

View table_form(const TableForm& form, bool busy) {
  const bool editing = std::holds_alternative<FormModeEdit>(form.mode);
  View title_row =
      ui::row<Message>(
          {ui::text<Message>(editing ? "Edit table" : "Add table").size(24).width(ui::Fill),
           ui::button<Message>("✕").padding(5, 10).on_press(
               unless_busy(busy, Message::TableFormCancelled{}))})
          .align_y(ui::Align::Center);
  View reservation =
      ui::column<Message>(
          {ui::text<Message>("Reservation").size(12),
           ui::row<Message>(
               {choice_button("Available", !form.reserved, Message::TableReservedSelected{false})
                    .padding(5, 10),
                choice_button("Reserved", form.reserved, Message::TableReservedSelected{true})
                    .padding(5, 10)})
               .spacing(8)})
          .spacing(5);
  View cancel = ui::button<Message>("Cancel").padding(10, 18).on_press(
      unless_busy(busy, Message::TableFormCancelled{}));
  View save =
      task_button("Save table", "Saving…", busy, Message::TableFormSubmitted{}).padding(10, 18);
  return ui::column<Message>(
             {std::move(title_row),
              table_form_field("Table number", "1", form.number_text,
                               sends<Message::TableNumberChanged>()),
              table_form_field("Seats", "2", form.seats_text, sends<Message::TableSeatsChanged>()),
              std::move(reservation), error_line(form.error),
              ui::row<Message>({std::move(cancel), std::move(save)}).spacing(10)})
      .width(440)
      .spacing(14);
}

}  // namespace

View table_status_badge(const std::vector<DiningTable>& tables, TableStatus status) {
  const auto count = std::ranges::count(tables, status, &DiningTable::status);
  return ui::container<Message>(
             ui::column<Message>(
                 {ui::text<Message>(std::to_string(count)).size(22),
                  ui::text<Message>(std::string(table_status_label(status))).size(12)})
                 .spacing(4))
      .padding(10)
      .width(ui::Fill);
}

View table_form_field(std::string label, std::string placeholder, std::string value,
                      TextMessage on_input) {
  return ui::column<Message>({ui::text<Message>(std::move(label)).size(12),
                              ui::text_input<Message>(std::move(placeholder), std::move(value))
                                  .on_input(std::move(on_input))
                                  .padding(10)})
      .spacing(5);
}

View tables_view(const App& app) {
  View page = tables_page(app);
  if (!app.table_form) return uncovered(std::move(page));
  return modal(std::move(page), table_form(*app.table_form, app.busy),
               Message::TableFormCancelled{});
}
