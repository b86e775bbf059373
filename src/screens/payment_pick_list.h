#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/state.h"
#include "screens/common/ui_text.h"
#include "screens/common/widgets.h"
#include "screens/common/wording.h"

// The payment methods by their names in the chosen language; picking one sends `Picked` with it.
template <class Picked>
View payment_pick_list(const Wording& w, PaymentMethod selected) {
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
