#include "screens/settings.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/message.h"
#include "screens/common/screen_texts.h"
#include "util/text.h"

namespace {

template <class Kind>
TextMessage sends() {
  return [](std::string text) { return Kind{std::move(text)}; };
}

View language_section(Language current) {
  auto option = [current](Language l, ui::Font font) {
    return choice_button(std::string(language_label(l)), current == l, Message::LanguageSelected{l},
                         std::move(font))
        .padding(5, 10);
  };
  const bool lao = current == Language::Lao;
  return ui::row<Message>(
             {ui::text<Message>(std::string(ui_text(current, settings_text::kLanguage)))
                  .font(font_for(lao)),
              option(Language::English, ui::Font::default_font()),
              option(Language::Lao, lao_font())})
      .spacing(8)
      .align_y(ui::Align::Center);
}

View heading(std::string text) {
  return ui::text<Message>(std::move(text)).size(20);
}

View action_button(const App& app, std::string label, std::string busy_label,
                   std::optional<Message> on_press) {
  return task_button(std::move(label), std::move(busy_label), app.busy, std::move(on_press))
      .padding(10, 18);
}

View tax_mode_choice(bool inclusive) {
  return ui::column<Message>(
             {ui::text<Message>("Tax calculation").size(12),
              ui::row<Message>(
                  {choice_button("Inclusive", inclusive, Message::TaxInclusiveSelected{true})
                       .padding(5, 10),
                   choice_button("Exclusive", !inclusive, Message::TaxInclusiveSelected{false})
                       .padding(5, 10)})
                  .spacing(8)})
      .spacing(6);
}

View restore_button(const App& app) {
  // A path of spaces only is no path: the button stays without action.
  const bool has_path = !trim_white_space_view(app.restore_path_input).empty();
  std::optional<Message> press;
  if (has_path) press = unless_busy(app.busy, Message::RestorePressed{});
  return ui::button<Message>(
             ui::text<Message>(app.busy ? "Working…" : "Validate & restore backup").center_x())
      .padding(10, 18)
      .on_press(std::move(press));
}

std::string phone_display_line(const std::string& phone) {
  if (trim_white_space_view(phone).empty()) return {};
  return fmt::format("Displayed as: {}", format_phone_display(phone));
}

}  // namespace

View settings_field(std::string label, std::string value, TextMessage on_input) {
  return ui::column<Message>({ui::text<Message>(std::move(label)).size(12),
                              ui::text_input<Message>("0.00", std::move(value))
                                  .on_input(std::move(on_input))
                                  .padding(5)})
      .spacing(5);
}

std::string format_phone_display(std::string_view phone) {
  std::string digits;
  for (char c : phone)
    if (c >= '0' && c <= '9') digits.push_back(c);
  struct Form {
    size_t length;
    std::string_view prefix;
  };
  constexpr std::array kForms = {Form{10, "20"}, Form{11, "020"}, Form{13, "85620"},
                                 Form{15, "0085620"}};
  for (const Form& f : kForms) {
    if (digits.size() == f.length && std::string_view(digits).starts_with(f.prefix)) {
      const std::string_view local = std::string_view(digits).substr(digits.size() - 8);
      return fmt::format("+856 20 {} {}", local.substr(0, 4), local.substr(4));
    }
  }
  return trim_white_space(phone);
}

View settings_view(const App& app) {
  std::vector<View> page;
  page.push_back(language_section(app.language));
  page.push_back(ui::text<Message>("Settings").size(28));
  page.push_back(heading("Restaurant & receipt printer"));
  page.push_back(settings_field("Restaurant name", app.restaurant_name,
                                sends<Message::RestaurantNameChanged>()));
  page.push_back(settings_field("Restaurant phone (optional)", app.restaurant_phone,
                                sends<Message::RestaurantPhoneChanged>()));
  page.push_back(ui::text<Message>(phone_display_line(app.restaurant_phone)).size(12));
  page.push_back(settings_field("Printer host / IP (leave blank to disable printing)",
                                app.printer_host_input, sends<Message::PrinterHostChanged>()));
  page.push_back(
      settings_field("Printer port", app.printer_port_input, sends<Message::PrinterPortChanged>()));
  page.push_back(
      action_button(app, "Save general settings", "Saving…", Message::GeneralSettingsSubmitted{}));
  page.push_back(heading("Taxes, charges & approvals"));
  page.push_back(ui::text<Message>("Configure the rates used for every new and open order."));
  page.push_back(
      settings_field("Tax rate (%)", app.tax_rate_input, sends<Message::TaxRateChanged>()));
  page.push_back(tax_mode_choice(app.financial_settings.tax_inclusive));
  page.push_back(settings_field("Service charge (%)", app.service_charge_input,
                                sends<Message::ServiceChargeChanged>()));
  page.push_back(settings_field("Staff discount limit (%)", app.staff_discount_limit_input,
                                sends<Message::StaffDiscountLimitChanged>()));
  page.push_back(heading(fmt::format("Backup & Restore · schema v{}", app.schema_version)));
  page.push_back(
      ui::text<Message>("Backups include all restaurant data. Restore validates "
                        "integrity and creates a pre-restore safety copy."));
  page.push_back(action_button(app, "Create backup now", "Working…", Message::BackupPressed{}));
  page.push_back(settings_field("Backup file path to restore", app.restore_path_input,
                                sends<Message::RestorePathChanged>()));
  page.push_back(restore_button(app));
  page.push_back(ui::text<Message>(app.backup_status.value_or(std::string())).size(12));
  // Where it shows, at the page's end, is out of view from the buttons that set it.
  if (app.settings_error) page.push_back(error_text(*app.settings_error).reveal(true));
  page.push_back(
      action_button(app, "Save settings", "Saving…", Message::FinancialSettingsSubmitted{}));

  // Scrolls: the page is taller than the window, and its last button must stay reachable.
  return ui::scrollable<Message>(
      ui::container<Message>(ui::column<Message>(std::move(page)).spacing(14).padding(24))
          .max_width(620));
}
