#include "app/auth/session_end.h"

#include "app/focus_targets.h"
#include "app/message.h"

ui::Task<Message> start_card_focus(const App& app) {
  if (app.auth_mode == AuthMode::SignIn) return ui::focus<Message>(kSignInUsernameInput);
  return ui::Task<Message>::none();
}

void end_session(App& app) {
  app.current_user.reset();
  ++app.session;
  app.auth_mode = AuthMode::SignIn;
  app.admin_name_input.clear();
  app.username_input.clear();
  app.password_input.clear();
  app.confirm_password_input.clear();
  app.auth_error.reset();
  app.cart.clear();
  // The editors of cart lines go with the lines: the next cart's lines are others.
  app.modifiers_line.reset();
  app.modifiers_input.clear();
  app.split_dialog.reset();
  app.active_order_id.reset();
  app.active_order_status = OrderStatus::Open;
  app.active_order_lines.clear();
  app.open_orders.clear();
  app.open_orders_loading = false;
  app.merge_source_order_id.reset();
  app.menu_item_form.reset();
  app.users.clear();
  app.user_form = UserForm{};
  app.user_form_open = false;
  app.report.reset();
  app.report_error.reset();
  // One cashier's drawer is not the next one's to see while their own shifts load.
  app.shift_data = ShiftData{};
  app.shift_data_loading = false;
  app.void_dialog_order_id.reset();
  app.void_reason_input.clear();
  app.void_error.reset();
  app.refund_dialog.reset();
  app.screen = Screen::Pos;
}
