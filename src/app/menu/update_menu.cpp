#include "app/menu/update_menu.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "app/edit_field.h"
#include "app/menu/menu_tasks.h"
#include "app/message.h"
#include "util/decimal.h"
#include "util/money.h"
#include "util/text.h"

namespace {

using Task = ui::Task<Message>;

std::optional<MenuCategory> category_with_id(const App& app, int64_t id) {
  auto it = std::ranges::find(app.categories, id, &MenuCategory::id);
  if (it == app.categories.end()) return std::nullopt;
  return *it;
}

void sort_categories(std::vector<MenuCategory>& categories) {
  std::ranges::stable_sort(categories, {},
                           [](const MenuCategory& c) { return to_lower_unicode(c.name); });
}

Task on(App& app, Message::MenuSearchChanged m) {
  app.menu_search = std::move(m.text);
  return Task::none();
}
Task on(App& app, Message::CategoryFilterSelected m) {
  app.category_filter = std::move(m.category);
  return Task::none();
}

Task on(App& app, Message::NewMenuItemPressed) {
  if (!signed_in_admin(app)) return Task::none();
  app.menu_item_form = MenuItemForm{
      .mode = FormModeNew{},
      .category = app.categories.empty() ? std::nullopt
                                         : std::optional<MenuCategory>(app.categories.front())};
  return Task::none();
}

Task on(App& app, Message::EditMenuItemPressed m) {
  if (!signed_in_admin(app)) return Task::none();
  app.menu_item_form = MenuItemForm{.mode = FormModeEdit{m.item.id},
                                    .name = std::move(m.item.name),
                                    .category = category_with_id(app, m.item.category_id),
                                    .price_text = format_cents_plain(m.item.price_cents),
                                    .error = std::nullopt,
                                    .status = m.item.status};
  return Task::none();
}

using MenuItemFormInputs = Inputs<Input<Message::MenuItemNameChanged, &MenuItemForm::name>,
                                  Input<Message::MenuItemCategorySelected, &MenuItemForm::category>,
                                  Input<Message::MenuItemPriceChanged, &MenuItemForm::price_text>,
                                  Input<Message::MenuItemStatusSelected, &MenuItemForm::status>>;
Task on(App& app, input_of<MenuItemFormInputs> auto m) {
  return edit_input<MenuItemFormInputs>(app.menu_item_form, std::move(m));
}

Task on(App& app, Message::NewCategoryNameChanged m) {
  return edit_field(app, &App::new_category_input, std::move(m.text), &App::category_error);
}

Task on(App& app, Message::AddCategoryPressed) {
  if (app.busy || !signed_in_admin(app)) return Task::none();
  app.category_error.reset();
  return create_category_task(app.db_path, app.new_category_input);
}

Task on(App& app, Message::CategoryAdded m) {
  if (!m.result) {
    app.category_error = std::move(m.result.error());
    return Task::none();
  }
  app.categories.push_back(*m.result);
  sort_categories(app.categories);
  if (app.menu_item_form) {
    app.menu_item_form->category = std::move(*m.result);
    app.menu_item_form->error.reset();
  }
  app.new_category_input.clear();
  app.category_error.reset();
  return Task::none();
}

Task on(App& app, Message::MenuItemFormCancelled) {
  app.menu_item_form.reset();
  return Task::none();
}

// The price as typed, in cents, or the text that says why it is refused.
Result<int64_t> read_price(std::string_view text) {
  const std::optional<Decimal> price = read_decimal(text);
  if (!price) return fail("Enter a valid price");
  if (price->negative || price->scale > 2)
    return fail("Price must be positive with no more than 2 decimals");
  const std::optional<int64_t> cents = decimal_hundredths(*price);
  if (!cents) return fail("Price is too large");
  if (*cents > kMaxAmountCents) return fail("Price cannot exceed $100,000.00");
  return *cents;
}

Task on(App& app, Message::MenuItemFormSubmitted) {
  if (!signed_in_admin(app) || !app.menu_item_form) return Task::none();
  MenuItemForm& form = *app.menu_item_form;
  std::string name = trim_white_space(form.name);
  if (name.empty()) {
    form.error = "Name is required";
    return Task::none();
  }
  if (!form.category) {
    form.error = "Select a category";
    return Task::none();
  }
  Result<int64_t> cents = read_price(form.price_text);
  if (!cents) {
    form.error = std::move(cents.error());
    return Task::none();
  }
  const FormModeEdit* editing = std::get_if<FormModeEdit>(&form.mode);
  return save_menu_item_task(app.db_path,
                             editing ? std::optional<int64_t>(editing->id) : std::nullopt,
                             MenuItem{.id = 0,
                                      .name = std::move(name),
                                      .category_id = form.category->id,
                                      .category = form.category->name,
                                      .price_cents = *cents,
                                      .status = form.status});
}

Task on(App& app, Message::MenuItemSaved m) {
  if (!m.result) {
    if (app.menu_item_form) app.menu_item_form->error = std::move(m.result.error());
    return Task::none();
  }
  app.menu_items = std::move(*m.result);
  app.menu_item_form.reset();
  app.status = "Menu item saved";
  return Task::none();
}

}  // namespace

ui::Task<Message> update_menu(App& app, MenuMessage message) {
  return std::visit([&app](auto&& kind) { return on(app, std::move(kind)); }, std::move(message));
}
