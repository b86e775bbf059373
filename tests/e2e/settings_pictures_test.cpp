#include <optional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include "app/state.h"
#include "app/windows/windows.h"
#include "pictures.h"
#include "qt_driving.h"
#include "signed_in.h"

namespace {

// The page's own scroll area: the one that holds the "Settings" title.
QScrollArea* page_scroller(QWidget* window) {
  for (QScrollArea* s : window->findChildren<QScrollArea*>())
    if (s->widget() && qt_driving::label(s->widget(), "Settings")) return s;
  return nullptr;
}

}  // namespace

// Pictures for a person to look at: kept in the folder QV_SCREENSHOT_DIR names. The
// error pictures are scrolled to the end of the page, where the error line and the last button are.
TEST(SettingsPictures, TheSettingsScreenInEnglishAndLaoAndWithAnError) {
  const pictures::Output output;
  const std::optional<std::string> out = output.path();
  const auto to_the_end = [](QWidget* main) {
    QScrollArea* scroller = page_scroller(main);
    ASSERT_NE(scroller, nullptr);
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
  };
  for (Language language : {Language::English, Language::Lao}) {
    const std::string tag = language == Language::Lao ? "lao" : "english";
    App failed = settings_screen(language);
    failed.printer_port_input = std::string("0");  // GCC 12 warns falsely (-Wrestrict) on a literal
    failed.settings_error = "Printer port must be between 1 and 65535";
    failed.restore_path_input = "/Users/ann/Desktop/old.db";
    failed.backup_status = "Restore rejected: Choose an existing Quorvanta backup file";
    const QSize window(kMainWindowWidth, kMainWindowHeight);
    EXPECT_EQ(
        pictures::save(settings_screen(language), fmt::format("{}/settings_{}.png", *out, tag)),
        window);
    EXPECT_EQ(
        pictures::save(failed, fmt::format("{}/settings_error_{}.png", *out, tag), to_the_end),
        window);
  }
}
