/*
 * Runs every listener for an event in registration order; window-close listeners each add a
 * message, while key listeners returning an empty message add nothing.
 */
#include "ui/subscription.h"

namespace ui {

std::vector<ErasedMessage> Listeners::on_window_closed(WindowId id) const {
  std::vector<ErasedMessage> out;
  for (const auto& f : window_closed) out.push_back(f(id));
  return out;
}

std::vector<ErasedMessage> Listeners::on_key_pressed(const KeyEvent& e) const {
  std::vector<ErasedMessage> out;
  for (const auto& f : key_pressed)
    if (ErasedMessage m = f(e); m.has_value()) out.push_back(std::move(m));
  return out;
}

}  // namespace ui
