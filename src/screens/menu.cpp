#include "screens/menu.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/message.h"
#include "screens/common/menu_filter.h"
#include "screens/common/screen_texts.h"
#include "screens/common/ui_text.h"
#include "screens/common/wording.h"
#include "util/money.h"
#include "util/text.h"

namespace {

// The screen's words and their font, for the current language, beside the state it shows.
struct Sheet : Wording {
  explicit Sheet(const App& a) : Wording(a.language), app(a), lao(a.language == Language::Lao) {}
  using Wording::text;
  View text(Bilingual w) const { return text(words(w)); }
  View button(std::string label, std::optional<Message> press) const {
    return ui::button<Message>(text(std::move(label))).on_press(std::move(press));
  }

  const App& app;
  bool lao;
};

template <class Kind>
TextMessage sends() {
  return [](std::string text) { return Kind{std::move(text)}; };
}

View header(const Sheet& s) {
  const auto& items = s.app.menu_items;
  const auto active = std::ranges::count(items, MenuItemStatus::Active, &MenuItem::status);
  std::string counts = fmt::format("{} {} · {} {}", items.size(), s.words(menu_text::kItemsWord),
                                   active, s.words(menu_text::kActiveWord));
  View titles = ui::column<Message>({s.text(menu_text::kTitle).size(28), s.text(std::move(counts))})
                    .spacing(4)
                    .width(ui::Fill);
  return ui::row<Message>(
             {std::move(titles),
              s.button(s.words(menu_text::kOpenOrder), Message::ScreenSelected{Screen::Pos})
                  .padding(10, 16),
              s.button(s.words(menu_text::kNewItem),
                       unless_busy(s.app.busy, Message::NewMenuItemPressed{}))
                  .padding(10, 16)})
      .spacing(8)
      .align_y(ui::Align::Center);
}

View chips(const Sheet& s) {
  std::vector<View> row = {segment_button(s.app.category_filter, std::string(kAllCategories),
                                          std::string(ui_text(s.app.language, UiText::All)),
                                          s.font)};
  for (std::string& name : category_chip_names(s.app.menu_items)) {
    std::string label = name;
    row.push_back(segment_button(s.app.category_filter, std::move(name), std::move(label), s.font));
  }
  return ui::scrollable<Message>(ui::row<Message>(std::move(row)).spacing(8))
      .direction(ui::Direction::Horizontal)
      .height(ui::Shrink);
}

View item_row(const Sheet& s, const MenuItem& item) {
  const bool active = item.status == MenuItemStatus::Active;
  std::optional<Message> add;
  if (active) add = unless_busy(s.app.busy, Message::AddItemPressed{item});
  return ui::container<Message>(
             ui::row<Message>(
                 {ui::column<Message>({s.text(item.name).size(18), s.text(item.category).size(12)})
                      .spacing(5)
                      .width(ui::Fill),
                  ui::column<Message>(
                      {s.text(format_money(item.price_cents)).size(18),
                       s.text(active ? menu_text::kActive : menu_text::kInactive).size(12)})
                      .spacing(5)
                      .width(130),
                  s.button(s.words(menu_text::kAddToOrder), std::move(add)).padding(9, 12),
                  s.button(s.words(menu_text::kEdit),
                           unless_busy(s.app.busy, Message::EditMenuItemPressed{item}))
                      .padding(9, 12)})
                 .spacing(12)
                 .align_y(ui::Align::Center))
      .padding(12)
      .id(fmt::format("menu-item-{}",
                      item.id));  // a row keeps its widgets while the search narrows
}

View item_list(const Sheet& s) {
  const MenuFilter filter(s.app.category_filter, s.app.menu_search);
  std::vector<View> rows;
  for (const MenuItem& item : s.app.menu_items)
    if (filter.shows(item)) rows.push_back(item_row(s, item));
  return ui::lazy_column<Message>(std::move(rows)).spacing(10);
}

View page(const Sheet& s) {
  View search = ui::text_input<Message>(s.words(menu_text::kSearch), s.app.menu_search)
                    .on_input(sends<Message::MenuSearchChanged>())
                    .padding(12)
                    .font(s.font);
  return ui::column<Message>({header(s), std::move(search), chips(s), item_list(s)})
      .spacing(14)
      .padding(20)
      .width(ui::Fill)
      .height(ui::Fill);
}

constexpr float kCategoryPickWidth = 190;

View category_pick(const Sheet& s, const MenuItemForm& form) {
  std::vector<std::string> names;
  names.reserve(s.app.categories.size());
  for (const MenuCategory& c : s.app.categories) names.push_back(c.name);
  std::optional<std::string> selected;
  if (form.category) selected = form.category->name;
  auto choose = [categories = s.app.categories](std::string name) {
    auto it = std::ranges::find(categories, name, &MenuCategory::name);
    return Message::MenuItemCategorySelected{it == categories.end() ? MenuCategory{} : *it};
  };
  // As high as the name input beside it.
  View pick = ui::pick_list<Message>(std::move(names), std::move(selected), std::move(choose))
                  .placeholder(s.words(menu_text::kSelectCategory))
                  .padding(10)
                  .font(s.font)
                  .width(ui::Fill);
  // Beside the Name box, which keeps the rest of the row for a usual name; a long category is
  // cut short in the list.
  return ui::column<Message>({s.text(menu_text::kCategory).size(12), std::move(pick)})
      .spacing(5)
      .width(kCategoryPickWidth);
}

View new_category_row(const Sheet& s) {
  View input = ui::text_input<Message>(s.words(menu_text::kNewCategory), s.app.new_category_input)
                   .on_input(sends<Message::NewCategoryNameChanged>())
                   .padding(10)
                   .font(s.font);
  std::optional<Message> add;
  if (!s.app.busy && !trim_white_space_view(s.app.new_category_input).empty())
    add = Message::AddCategoryPressed{};
  View button =
      s.button(s.words(s.app.busy ? menu_text::kAdding : menu_text::kAddCategory), std::move(add));
  return ui::row<Message>({std::move(input), std::move(button).padding(5, 10)}).spacing(10);
}

View status_choice(const Sheet& s, const MenuItemForm& form) {
  auto option = [&](MenuItemStatus status, Bilingual label) {
    return choice_button(s.words(label), form.status == status,
                         Message::MenuItemStatusSelected{status}, s.font)
        .padding(5, 10);
  };
  return ui::column<Message>(
             {s.text(menu_text::kStatus).size(12),
              ui::row<Message>({option(MenuItemStatus::Active, menu_text::kActive),
                                option(MenuItemStatus::Inactive, menu_text::kInactive)})
                  .spacing(8)})
      .spacing(5);
}

View item_form(const Sheet& s, const MenuItemForm& form) {
  const bool editing = std::holds_alternative<FormModeEdit>(form.mode);
  View title_row =
      ui::row<Message>(
          {s.text(editing ? menu_text::kEditTitle : menu_text::kNewTitle).size(24).width(ui::Fill),
           ui::button<Message>("✕").padding(5, 10).on_press(
               unless_busy(s.app.busy, Message::MenuItemFormCancelled{}))})
          .align_y(ui::Align::Center);
  std::string save_label = s.words(s.app.busy ? menu_text::kSaving
                                   : editing  ? menu_text::kSaveChanges
                                              : menu_text::kAddItem);
  View actions =
      ui::row<Message>({s.button(s.words(menu_text::kCancel),
                                 unless_busy(s.app.busy, Message::MenuItemFormCancelled{}))
                            .padding(10, 18),
                        s.button(std::move(save_label),
                                 unless_busy(s.app.busy, Message::MenuItemFormSubmitted{}))
                            .padding(10, 18)})
          .spacing(10)
          .align_y(ui::Align::Center);
  return ui::column<Message>(
             {std::move(title_row),
              s.text(editing ? menu_text::kEditSubtitle : menu_text::kNewSubtitle),
              ui::row<Message>(
                  {menu_form_field(s.words(menu_text::kName), s.words(menu_text::kNamePlaceholder),
                                   form.name, sends<Message::MenuItemNameChanged>(), s.lao),
                   category_pick(s, form)})
                  .spacing(10),
              new_category_row(s), error_line(s.app.category_error),
              menu_form_field(s.words(menu_text::kPrice), "0.00", form.price_text,
                              sends<Message::MenuItemPriceChanged>(), s.lao),
              status_choice(s, form), error_line(form.error), std::move(actions)})
      .spacing(14)
      .width(500);
}

}  // namespace

View menu_form_field(std::string label, std::string placeholder, std::string value,
                     TextMessage on_input, bool lao) {
  const ui::Font font = font_for(lao);
  return ui::column<Message>({ui::text<Message>(std::move(label)).size(12).font(font),
                              ui::text_input<Message>(std::move(placeholder), std::move(value))
                                  .on_input(std::move(on_input))
                                  .padding(10)
                                  .font(font)})
      .spacing(5)
      .width(ui::Fill);
}

View menu_view(const App& app) {
  const Sheet s(app);
  View screen = page(s);
  if (!app.menu_item_form) return uncovered(std::move(screen));
  return modal(std::move(screen), item_form(s, *app.menu_item_form),
               Message::MenuItemFormCancelled{});
}
