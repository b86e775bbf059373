#include "screens/shell.h"

#include <string>
#include <utility>
#include <vector>

#include "app/message.h"
#include "screens/menu.h"
#include "screens/pos.h"
#include "screens/receipts.h"
#include "screens/report.h"
#include "screens/settings.h"
#include "screens/shifts.h"
#include "screens/tables.h"
#include "screens/users.h"

using namespace theme;

namespace {

View screen_button(Screen screen, Screen current) {
  std::string label(screen_label(screen));
  if (screen == current) label = "● " + label;
  return ui::button<Message>(std::move(label))
      .padding(8, 18)
      .on_press(Message::ScreenSelected{screen});
}

View brand_and_user(const User& user) {
  // One line each: the bar is full for an administrator. A long name gives way to the buttons,
  // down to the brand's width, keeping the role in view, and shows whole in its tooltip.
  const std::string role = " · " + std::string(stored_text(user.role));
  std::string who = user.name + role;
  return ui::column<Message>(
             {ui::text<Message>("Quorvanta").size(22).wrap(false), ui::text<Message>(who)
                                                                       .size(text_size::label)
                                                                       .wrap(false)
                                                                       .elide(true)
                                                                       .keep_end(role)
                                                                       .tooltip(who)})
      .spacing(1);
}

}  // namespace

View navigation_bar(const App& app, const User& user) {
  std::vector<View> items = {logo(36), brand_and_user(user)};
  // Everyone's screens first, then the administrator's.
  for (Screen s : kScreens)
    if (staff_may_open(s)) items.push_back(screen_button(s, app.screen));
  if (signed_in_admin(app))
    for (Screen s : kScreens)
      if (!staff_may_open(s)) items.push_back(screen_button(s, app.screen));
  items.push_back(
      ui::button<Message>("Customer").padding(8, 10).on_press(Message::CustomerDisplayPressed{}));
  items.push_back(
      ui::button<Message>("Kitchen").padding(8, 10).on_press(Message::KitchenDisplayPressed{}));
  items.push_back(
      ui::button<Message>("Sign out").padding(8, 14).on_press(Message::SignOutPressed{}));
  // A narrow window scrolls the bar instead of pushing the screen below past its right edge; the
  // bar is as high as its row, and the screen has the rest of the window.
  return ui::scrollable<Message>(ui::row<Message>(std::move(items))
                                     .spacing(spacing::bar)
                                     .padding(10, 20)
                                     .align_y(ui::Align::Center))
      .direction(ui::Direction::Horizontal)
      .width(ui::Fill)
      .height(ui::Shrink);
}

View screen_view(const App& app) {
  switch (app.screen) {
    case Screen::Pos:
      return pos_view(app);
    case Screen::Menu:
      return menu_view(app);
    case Screen::Report:
      return report_view(app);
    case Screen::Receipts:
      return receipts_view(app);
    case Screen::Shifts:
      return shifts_view(app);
    case Screen::Settings:
      return settings_view(app);
    case Screen::Users:
      return users_view(app);
    case Screen::Tables:
      return tables_view(app);
  }
  std::unreachable();
}

View signed_in_shell(const App& app) {
  // SignedIn without a user breaks the handlers' invariant; draw the screen alone then.
  if (!app.current_user) return screen_view(app);
  return ui::column<Message>({navigation_bar(app, *app.current_user), screen_view(app)})
      .width(ui::Fill)
      .height(ui::Fill);
}
