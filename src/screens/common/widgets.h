#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/message.h"
#include "app/state.h"
#include "ui/element.h"

using View = ui::Element<Message>;

// The family of the embedded Lao font.
inline constexpr std::string_view LAO_FONT = "Noto Sans Lao";

// LAO_FONT while Lao is selected, else the default font.
ui::Font lao_font();
ui::Font font_for(bool lao);
ui::Font font_for(Language language);

inline constexpr ui::Color kErrorColor{0.9f, 0.25f, 0.25f, 1.0f};
inline constexpr float kErrorTextSize = 13;

// A text in the error style, in the default font.
View error_text(std::string text);
// An optional error as its line: an empty text keeps the line's place when there is none.
View error_line(const std::optional<std::string>& error);

// The error line of the first-run and sign-in cards, in Lao for the eleven texts that have
// a Lao twin (exact match only).
View translate_form_error(const App& app);
// The Lao twin of a form error, or none.
std::optional<std::string_view> lao_form_error(std::string_view english);

// A label over a single-line input; Enter does nothing without a submit message.
View auth_field(bool lao, std::string label, std::string placeholder, std::string value,
                std::function<Message(std::string)> on_input, bool secure,
                std::optional<Message> on_submit);

// A category chip: "● {}" when its value is the current one; always pressable.
View segment_button(std::string_view current, std::string value, std::string label, ui::Font font);

View titled_card(std::string title, View content);

// The dialog centred over the screen; a press on the backdrop sends `on_cancel`.
View modal(View screen, View dialog, Message on_cancel);

// One option of a choice: "✓ {}" when selected; pressable either way.
View choice_button(std::string label, bool selected, Message on_press,
                   ui::Font font = ui::Font::default_font());

// A button that would start a task: the busy label and no press action while busy.
View task_button(std::string label, std::string busy_label, bool busy, Message on_press,
                 ui::Font font = ui::Font::default_font());

// The content centred both ways in all the space its parent leaves free.
View centred(View content);

// The embedded logo drawn side × side.
View logo(float side);
