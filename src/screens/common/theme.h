#pragma once

#include "ui/node.h"

// The sizes and spacings that the screens share, by what they are for. A number that only
// one place uses stays with that place.
namespace theme {

namespace text_size {
inline constexpr float body = 16;          // the application's default
inline constexpr float small = 13;         // error lines, the status line, form labels, notes
inline constexpr float label = 12;         // labels above inputs
inline constexpr float card_title = 19;    // titled cards
inline constexpr float dialog_title = 24;  // dialogs
inline constexpr float page_title = 28;    // back-office pages, the customer's "Your order"
inline constexpr float headline = 30;      // the start card's forms, the displays' headlines
inline constexpr float brand = 34;         // the product name on the loading card and displays
}  // namespace text_size

namespace spacing {
inline constexpr float line = 3;          // a line over its note
inline constexpr float field = 5;         // a label over its input
inline constexpr float bar = 8;           // rows of buttons and chips
inline constexpr float card = 10;         // a titled card's title over its content
inline constexpr float form = 14;         // forms and back-office pages
inline constexpr float card_groups = 18;  // the start card's form over its language row
inline constexpr float setup_form = 10;   // the first-run form: tighter, to fit in Lao
inline constexpr float setup_fields = 8;  // between the first-run form's fields
}  // namespace spacing

namespace padding {
inline constexpr float input = 11;
inline constexpr float card = 14;
inline constexpr float page = 20;
inline constexpr float dialog = 24;  // also the settings page
// The start card: the first-run card's six fields, its button and its language row show whole
// in the program's window also in Lao, whose lines are taller.
inline constexpr ui::Padding start_card{16, 32};
inline constexpr ui::Padding start_card_input{7, 11};
inline constexpr ui::Padding chip{8, 12};
inline constexpr ui::Padding choice{5, 10};
inline constexpr ui::Padding submit{12, 20};
}  // namespace padding

namespace width {
inline constexpr float start_card = 520;
inline constexpr float settings_page = 620;  // at most
}  // namespace width

// The error style.
inline constexpr ui::Color error_color{0.9f, 0.25f, 0.25f, 1.0f};
inline constexpr float error_text_size = text_size::small;

}  // namespace theme
