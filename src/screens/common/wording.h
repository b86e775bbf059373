#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "screens/common/ui_text.h"
#include "screens/common/widgets.h"

// A screen's words in the chosen language, and texts in its font.
struct Wording {
  Language language;
  ui::Font font;

  explicit Wording(Language chosen) : language(chosen), font(font_for(chosen)) {}

  std::string_view operator()(UiText row) const { return ui_text(language, row); }
  std::string_view operator()(Bilingual words) const { return ui_text(language, words); }
  std::string words(Bilingual words) const { return std::string(ui_text(language, words)); }
  View text(std::string content) const { return ui::text<Message>(std::move(content)).font(font); }
};
