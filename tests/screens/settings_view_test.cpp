/*
 * Tests for the settings page drawn by settings_view, mostly from settings_app: an admin signed in
 * on Settings, with schema version 10 so the backup heading is fixed. They check each text input's
 * value, label size, placeholder and edit message; the busy labels and inert state of the four
 * task buttons; when restore is allowed; where the backup status and error lines sit; the language
 * and tax-mode choices with their fonts; the heading sizes; and the phone display line together
 * with format_phone_display itself.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "e2e/signed_in.h"
#include "screens/settings.h"
#include "screens/view.h"
#include "view_test_support.h"

namespace {

App settings_app() {
  // The main window is built for the Settings screen, so the navigation bar marks it.
  App app = signed_in_app(UserRole::Admin, Screen::Settings);
  app.schema_version = 10;
  return app;
}

// The texts after the restore button, in drawing order: the backup line, the error line
// (when any) and the last button's label.
std::vector<std::string> tail_texts(const View& page) {
  auto all = ui::texts(page);
  auto at = std::find(all.begin(), all.end(), "Validate & restore backup");
  if (at == all.end()) at = std::find(all.begin(), all.end(), "Working…");
  return at == all.end() ? std::vector<std::string>{} : std::vector<std::string>(at + 1, all.end());
}

}  // namespace

TEST(SettingsView, TheMainWindowShowsItForTheSettingsScreen) {
  App app = settings_app();
  View root = view(app, app.main_window);
  // The lookups are the checks; their return values are unused.
  button_node(root, "Save general settings");
  button_node(root, "● Settings");
}

TEST(SettingsView, EveryFieldShowsItsValueAndSendsItsEdit) {
  // settings_screen supplies the filled values listed below; only the restore path is set here.
  App app = settings_screen(Language::English);
  app.restore_path_input = "/backups/a.db";
  View page = settings_view(app);

  struct Field {
    std::string_view label;
    std::string value;
    Message sent;
  };
  // Listed in drawing order: entry i is paired with the i-th text input found, so reordering the
  // inputs on the page fails this test.
  const Field fields[] = {
      {"Restaurant name", "Mekong Grill", Message::RestaurantNameChanged{"x"}},
      {"Restaurant phone (optional)", "020 5555 1234", Message::RestaurantPhoneChanged{"x"}},
      {"Printer host / IP (leave blank to disable printing)", "192.168.1.50",
       Message::PrinterHostChanged{"x"}},
      {"Printer port", "9100", Message::PrinterPortChanged{"x"}},
      {"Tax rate (%)", "7.50", Message::TaxRateChanged{"x"}},
      {"Service charge (%)", "10.00", Message::ServiceChargeChanged{"x"}},
      {"Staff discount limit (%)", "20.00", Message::StaffDiscountLimitChanged{"x"}},
      {"Backup file path to restore", "/backups/a.db", Message::RestorePathChanged{"x"}},
  };
  auto inputs = ui::find_all_by_kind(page, ui::Kind::TextInput);
  // Exactly eight text inputs, so adding or removing one also fails.
  ASSERT_EQ(inputs.size(), std::size(fields));
  for (size_t i = 0; i < inputs.size(); ++i) {
    const Field& f = fields[i];
    SCOPED_TRACE(std::string(f.label));
    EXPECT_EQ(text_node(page, f.label).node().text_size, 12.f);
    EXPECT_EQ(inputs[i].content(), f.value);
    // Every input, the name and path fields included, uses the same "0.00" placeholder.
    EXPECT_EQ(inputs[i].node().placeholder, "0.00");
    EXPECT_EQ(inputs[i].node().padding, ui::Padding(5));
    EXPECT_EQ(inputs[i].input_message("x"), f.sent);
  }
}

TEST(SettingsView, EveryEmptyInputShowsThePlaceholder) {
  App app = settings_app();
  // Clears each bound string through a pointer to member, so every input is drawn empty.
  for (std::string App::*field :
       {&App::restaurant_name, &App::restaurant_phone, &App::printer_host_input,
        &App::printer_port_input, &App::tax_rate_input, &App::service_charge_input,
        &App::staff_discount_limit_input, &App::restore_path_input})
    (app.*field).clear();
  View page = settings_view(app);
  for (const View& input : ui::find_all_by_kind(page, ui::Kind::TextInput)) {
    EXPECT_EQ(input.content(), "");
    EXPECT_EQ(input.node().placeholder, "0.00");
  }
}

TEST(SettingsView, TaskButtonsReadTheirBusyLabelsAndSendNothingWhileBusy) {
  struct Case {
    std::string_view label, busy_label;
    Message sent;
  };
  const Case cases[] = {
      {"Save general settings", "Saving…", Message::GeneralSettingsSubmitted{}},
      {"Create backup now", "Working…", Message::BackupPressed{}},
      {"Validate & restore backup", "Working…", Message::RestorePressed{}},
      {"Save settings", "Saving…", Message::FinancialSettingsSubmitted{}},
  };
  App app = settings_app();
  app.restore_path_input = "/backups/a.db";
  // Idle and busy renders come from the same app, differing only in the busy flag.
  View idle = settings_view(app);
  app.busy = true;
  View busy = settings_view(app);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label));
    View b = button_node(idle, c.label);
    EXPECT_EQ(b.press_message(), c.sent);
    EXPECT_EQ(b.node().padding, ui::Padding(10, 18));
    // While busy, each task button's label is replaced, so the idle label is not found at all.
    EXPECT_FALSE(ui::find_button(busy, c.label));
  }
  // Busy button order: the two language buttons, save general, the two tax-mode buttons, then
  // backup, restore and save financial settings. The two "Working…" buttons are backup and
  // restore.
  EXPECT_EQ(button_labels(busy),
            (std::vector<std::string>{"✓ English", "ລາວ", "Saving…", "Inclusive", "✓ Exclusive",
                                      "Working…", "Working…", "Saving…"}));
  for (const View& b : ui::find_all_by_kind(busy, ui::Kind::Button)) {
    // A button's label is its first text.
    const std::string label = ui::texts(b).front();
    // Only the busy-labelled buttons go inert; the language and tax-mode buttons still send while
    // busy.
    EXPECT_EQ(b.press_message().has_value(), label != "Saving…" && label != "Working…") << label;
  }
}

TEST(SettingsView, RestoreActsOnlyWithAPathThatIsNotBlank) {
  struct Case {
    std::string path;
    bool acts;
  };
  // Paths made only of whitespace, including the ideographic space U+3000, count as blank. A path
  // with surrounding spaces but real content enables restore.
  const Case cases[] = {{"", false},       {"   ", false},    {" \t\n", false},
                        {"\u3000", false}, {"/b/a.db", true}, {"  a.db  ", true}};
  for (const Case& c : cases) {
    App app = settings_app();
    app.restore_path_input = c.path;
    EXPECT_EQ(button_node(settings_view(app), "Validate & restore backup").press_message(),
              c.acts ? std::optional<Message>(Message::RestorePressed{}) : std::nullopt)
        << '"' << c.path << '"';
  }
}

TEST(SettingsView, TheErrorLineStandsJustAboveTheLastButtonOnlyWhileThereIsAnError) {
  struct Case {
    std::optional<std::string> status, error;
    std::vector<std::string> tail;
  };
  // With no status, the backup line is still drawn as an empty text. The error line appears only
  // when there is an error, and it sits between the backup line and "Save settings".
  const Case cases[] = {
      {std::nullopt, std::nullopt, {"", "Save settings"}},
      {"Backup created: /b/x.db", std::nullopt, {"Backup created: /b/x.db", "Save settings"}},
      {std::nullopt, "Enter valid percentages", {"", "Enter valid percentages", "Save settings"}},
      {"Restore rejected: bad",
       "Printer port must be between 1 and 65535",
       {"Restore rejected: bad", "Printer port must be between 1 and 65535", "Save settings"}},
  };
  for (const Case& c : cases) {
    App app = settings_app();
    app.backup_status = c.status;
    app.settings_error = c.error;
    View page = settings_view(app);
    EXPECT_EQ(tail_texts(page), c.tail);
    // With no status this lookup finds the empty backup line.
    const View backup_line = text_node(page, c.status.value_or(""));
    EXPECT_EQ(backup_line.node().text_size, 12.f);
    // The backup line sets no colour, unlike the error line's kErrorColor.
    EXPECT_FALSE(backup_line.node().color);
    if (c.error) {
      const View error = text_node(page, *c.error);
      EXPECT_EQ(error.node().text_size, kErrorTextSize);
      EXPECT_EQ(error.node().color, kErrorColor);
    }
  }
}

TEST(SettingsView, LanguageChoiceMarksTheLanguageAndKeepsItsFonts) {
  struct Case {
    Language language;
    std::string_view label, english, lao;
  };
  const Case cases[] = {{Language::English, "Language", "✓ English", "ລາວ"},
                        {Language::Lao, "ພາສາ", "English", "✓ ລາວ"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label));
    App app = settings_app();
    app.language = c.language;
    View page = settings_view(app);
    // Only the section label follows the chosen language's font; in Lao the label itself is the
    // Lao text.
    EXPECT_EQ(text_node(page, c.label).node().font, font_for(c.language));
    EXPECT_TRUE(text_node(page, c.english).node().font.is_default());
    // The Lao button keeps the Lao font whichever language is chosen, and the English button keeps
    // the default font.
    EXPECT_EQ(text_node(page, c.lao).node().font.family, LAO_FONT);
    EXPECT_EQ(button_node(page, c.english).press_message(),
              Message(Message::LanguageSelected{Language::English}));
    EXPECT_EQ(button_node(page, c.lao).press_message(),
              Message(Message::LanguageSelected{Language::Lao}));
    EXPECT_EQ(button_node(page, c.lao).node().padding, ui::Padding(5, 10));
    // Everything else stays English in the default font.
    for (const View& t : ui::find_all_by_kind(page, ui::Kind::Text)) {
      // Apart from the label and the Lao button, every text stays in the default font in both
      // languages.
      if (t.content() != c.label && t.content() != c.lao) {
        EXPECT_TRUE(t.node().font.is_default()) << t.content();
      }
    }
    // The page title and the save button stay in English even when Lao is chosen.
    text_node(page, "Settings");
    text_node(page, "Save settings");
  }
}

TEST(SettingsView, TaxModeChoiceFollowsTheInclusiveFlagAndActsWhileBusy) {
  struct Case {
    bool inclusive;
    std::string_view inclusive_label, exclusive_label;
  };
  // The check mark goes on the mode matching tax_inclusive; each button always sends its own fixed
  // value.
  const Case cases[] = {{true, "✓ Inclusive", "Exclusive"}, {false, "Inclusive", "✓ Exclusive"}};
  for (const Case& c : cases) {
    App app = settings_app();
    app.financial_settings.tax_inclusive = c.inclusive;
    // Both mode buttons keep their actions while busy.
    app.busy = true;
    View page = settings_view(app);
    EXPECT_EQ(text_node(page, "Tax calculation").node().text_size, 12.f);
    View in = button_node(page, c.inclusive_label);
    View ex = button_node(page, c.exclusive_label);
    EXPECT_EQ(in.press_message(), Message(Message::TaxInclusiveSelected{true}));
    EXPECT_EQ(ex.press_message(), Message(Message::TaxInclusiveSelected{false}));
    EXPECT_EQ(ex.node().padding, ui::Padding(5, 10));
  }
}

TEST(SettingsView, HeadingsAndTheSchemaVersion) {
  App app = settings_app();
  View page = settings_view(app);
  // The page title is 28 points and section headings are 20; the backup heading includes the
  // schema version set by settings_app.
  EXPECT_EQ(text_node(page, "Settings").node().text_size, 28.f);
  for (std::string_view h : {"Restaurant & receipt printer", "Taxes, charges & approvals",
                             "Backup & Restore · schema v10"})
    EXPECT_EQ(text_node(page, h).node().text_size, 20.f) << h;
  text_node(page, "Configure the rates used for every new and open order.");
  text_node(page,
            "Backups include all restaurant data. Restore validates integrity and creates a "
            "pre-restore safety copy.");
}

TEST(SettingsView, ThePhoneDisplayLineShowsOnlyForAPhone) {
  struct Case {
    std::string phone, line;
  };
  // Blank or whitespace-only phones give no display line. A ten-digit local mobile number is
  // reformatted with the country code, while other numbers are shown trimmed as typed.
  const Case cases[] = {{"", ""},
                        {"  \t", ""},
                        {"020-5555-1234", "Displayed as: +856 20 5555 1234"},
                        {" 021 212 345 ", "Displayed as: 021 212 345"}};
  for (const Case& c : cases) {
    App app = settings_app();
    app.restaurant_phone = c.phone;
    View page = settings_view(app);
    // For a blank phone, any empty 12-point text passes this lookup, and the empty backup line is
    // one. The loop below is what proves that no display line is drawn.
    EXPECT_EQ(text_node(page, c.line).node().text_size, 12.f) << '"' << c.phone << '"';
    if (c.line.empty()) {
      for (const std::string& t : ui::texts(page)) EXPECT_FALSE(t.starts_with("Displayed as"));
    }
  }
}

TEST(FormatPhoneDisplay, LaoMobileNumbersInEveryWrittenFormOthersAsTyped) {
  struct Case {
    std::string_view phone, shown;
  };
  // Only ASCII digits are counted; spaces, punctuation, brackets and trailing letters are ignored.
  // A Lao mobile number is recognised as ten digits starting 20, eleven starting 020, thirteen
  // starting 85620, or the same with a 00 prefix, and is rebuilt as "+856 20" followed by its last
  // eight digits. For example, "(020) 5555-1234 ext" keeps eleven digits starting 020, so it is
  // reformatted. Anything else is returned with only its outer whitespace trimmed.
  const Case cases[] = {
      {"020 5555 1234", "+856 20 5555 1234"},
      {"2055551234", "+856 20 5555 1234"},
      {"+856 20 5555 1234", "+856 20 5555 1234"},
      {"00856-20-5555-1234", "+856 20 5555 1234"},
      {"(020) 5555-1234 ext", "+856 20 5555 1234"},
      {"021 212 345", "021 212 345"},              // nine digits
      {"856 21 212 345", "856 21 212 345"},        // eleven digits, not 020
      {"020 5555 12345", "020 5555 12345"},        // twelve digits
      {"30 5555 1234", "30 5555 1234"},            // ten digits, not 20
      {"+856 21 5555 1234", "+856 21 5555 1234"},  // thirteen digits, not 85620
      {"  020 555  ", "020 555"},
      {"", ""},
      // Digits of other writing systems are not digits here.
      {"020 5555 ໑໒໓໔", "020 5555 ໑໒໓໔"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(format_phone_display(c.phone), c.shown) << '"' << c.phone << '"';
}
