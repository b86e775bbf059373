#pragma once

#include <string>
#include <string_view>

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
