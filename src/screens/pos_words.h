#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/state.h"
#include "screens/common/ui_text.h"
#include "screens/common/widgets.h"

// The point-of-sale screen's words in the chosen language, and texts in its font.
struct PosWords {
  Language language;
  ui::Font font;

  explicit PosWords(Language chosen) : language(chosen), font(font_for(chosen)) {}

  std::string_view operator()(UiText row) const { return ui_text(language, row); }
  std::string_view operator()(std::string_view english, std::string_view lao) const {
    return pick(language, english, lao);
  }
  View text(std::string content) const { return ui::text<Message>(std::move(content)).font(font); }
};

// The payment methods by their names in the chosen language; picking one sends `Picked` with it.
template <class Picked>
View payment_pick_list(const PosWords& w, PaymentMethod selected) {
  std::vector<std::string> labels;
  for (PaymentMethod m : kPaymentMethods) labels.emplace_back(w(ui_text_of(m)));
  const Language language = w.language;
  return ui::pick_list<Message>(labels, std::string(w(ui_text_of(selected))),
                                [language](std::string chosen) {
                                  for (PaymentMethod m : kPaymentMethods)
                                    if (ui_text(language, ui_text_of(m)) == chosen)
                                      return Picked{m};
                                  return Picked{};
                                })
      .padding(5, 10)
      .font(w.font);
}
