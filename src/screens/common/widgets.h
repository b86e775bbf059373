#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/message_fwd.h"
#include "app/state.h"
#include "screens/common/theme.h"
#include "ui/element.h"

// A control carries the Message it sends, or none (std::nullopt) when it sends nothing; a
// screen builds one as Message::SignInSubmitted{} and includes app/message.h to do so.
using View = ui::Element<Message>;
using TextMessage = std::function<std::optional<Message>(std::string)>;

// The family of the embedded Lao font.
inline constexpr std::string_view LAO_FONT = "Noto Sans Lao";

// LAO_FONT while Lao is selected, else the default font.
ui::Font lao_font();
ui::Font font_for(bool lao);
ui::Font font_for(Language language);

inline constexpr ui::Color kErrorColor = theme::error_color;
inline constexpr float kErrorTextSize = theme::error_text_size;

// A press for a control that would start a task: none while busy.
std::optional<Message> unless_busy(bool busy, std::optional<Message> on_press);

// A text in the error style, in the default font even inside an element with a font.
View error_text(std::string text);
// An optional error as its line: an empty text keeps the line's place when there is none.
View error_line(const std::optional<std::string>& error);

// The error line of the first-run and sign-in cards: while Lao is chosen, a failure with a
// kind shows the kind's Lao twin, any other its own text.
View translate_form_error(const App& app);

struct LabelledInputLook {
  float label_size;
  ui::Padding input_padding;
};
// A label over a single-line input, both in the language's font; Enter does nothing without a
// submit message. `input_id` names the input for a handler that gives it the keyboard.
View labelled_input(bool lao, LabelledInputLook look, std::string label, std::string placeholder,
                    std::string value, TextMessage on_input, bool secure,
                    std::optional<Message> on_submit, std::string input_id = {});

// The labelled input of the first-run and sign-in cards.
View auth_field(bool lao, std::string label, std::string placeholder, std::string value,
                TextMessage on_input, bool secure, std::optional<Message> on_submit,
                std::string input_id = {});

// A category chip: "● {}" when its value is the current one; always pressable.
View segment_button(std::string_view current, std::string value, std::string label, ui::Font font);

View titled_card(std::string title, View content);

// The dialog centred over the screen; a press on the backdrop sends `on_cancel`. A window too
// short for it takes room from its shrinking lists first, then scrolls it under the wheel.
View modal(View screen, View dialog, std::optional<Message> on_cancel);
// A screen no dialog covers, layered as modal() layers a covered one: opening or closing a
// dialog then keeps the screen's widgets, where its lists are scrolled to and its focus.
View uncovered(View screen);

// One option of a choice: "✓ {}" when selected; pressable either way.
// Without a font of its own the label takes the enclosing one.
View choice_button(std::string label, bool selected, std::optional<Message> on_press,
                   std::optional<ui::Font> font = std::nullopt);

// A button that would start a task: the busy label and no press action while busy. Without a
// font of its own the label takes the enclosing one.
View task_button(std::string label, std::string busy_label, bool busy,
                 std::optional<Message> on_press, std::optional<ui::Font> font = std::nullopt);

// A back-office page: the title over the content, in a column as wide as the window.
View page(std::string title, std::vector<View> content);
// The title line of a dialog.
View dialog_title(std::string title);
// The label above an input.
View input_label(std::string label);

// The embedded logo drawn side × side.
View logo(float side);
