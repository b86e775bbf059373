#include "screens/common/widgets.h"

#include "app/message.h"
#include "screens/common/screen_texts.h"

#include "embedded.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

using namespace theme;

std::optional<Message> unless_busy(bool busy, std::optional<Message> on_press) {
  if (busy) return std::nullopt;
  return on_press;
}

ui::Font lao_font() {
  return ui::Font::named(std::string(LAO_FONT));
}

ui::Font font_for(bool lao) {
  return lao ? lao_font() : ui::Font::default_font();
}

ui::Font font_for(Language language) {
  return font_for(language == Language::Lao);
}

View error_text(std::string text) {
  return ui::text<Message>(std::move(text))
      .size(error_text_size)
      .color(error_color)
      .font(ui::Font::default_font());
}

View error_line(const std::optional<std::string>& error) {
  return error_text(error.value_or(std::string()));
}

View translate_form_error(const App& app) {
  const bool lao = app.language == Language::Lao;
  const std::optional<FormFailure>& failure = app.auth_error;
  std::string shown(lao && failure && failure->kind ? form_error_text::lao(*failure->kind)
                                                    : failure_text(failure));
  return error_text(std::move(shown)).font(font_for(lao));
}

View labelled_input(bool lao, LabelledInputLook look, std::string label, std::string placeholder,
                    std::string value, TextMessage on_input, bool secure,
                    std::optional<Message> on_submit, std::string input_id) {
  const ui::Font font = font_for(lao);
  View input = ui::text_input<Message>(std::move(placeholder), std::move(value))
                   .on_input(std::move(on_input))
                   .secure(secure)
                   .padding(look.input_padding)
                   .font(font)
                   .on_submit(std::move(on_submit));
  if (!input_id.empty()) input.id(std::move(input_id));
  return ui::column<Message>({ui::text<Message>(std::move(label)).size(look.label_size).font(font),
                              std::move(input)})
      .spacing(spacing::field);
}

View auth_field(bool lao, std::string label, std::string placeholder, std::string value,
                TextMessage on_input, bool secure, std::optional<Message> on_submit,
                std::string input_id) {
  return labelled_input(lao, {.label_size = 13, .input_padding = padding::start_card_input},
                        std::move(label), std::move(placeholder), std::move(value),
                        std::move(on_input), secure, std::move(on_submit), std::move(input_id));
}

View segment_button(std::string_view current, std::string value, std::string label, ui::Font font) {
  std::string shown = current == value ? "● " + label : std::move(label);
  return ui::button<Message>(ui::text<Message>(std::move(shown)).font(std::move(font)))
      .padding(padding::chip)
      .on_press(Message::CategoryFilterSelected{std::move(value)});
}

View titled_card(std::string title, View content) {
  return ui::container<Message>(
             ui::column<Message>({ui::text<Message>(std::move(title)).size(text_size::card_title),
                                  std::move(content)})
                 .spacing(spacing::card))
      .padding(padding::card);
}

View modal(View screen, View dialog, std::optional<Message> on_cancel) {
  View backdrop = ui::mouse_area<Message>(ui::container<Message>(ui::space<Message>())
                                              .width(ui::Fill)
                                              .height(ui::Fill)
                                              .style(ui::ContainerStyle::Backdrop))
                      .width(ui::Fill)
                      .height(ui::Fill)
                      .on_press(std::move(on_cancel));
  View box = ui::container<Message>(std::move(dialog))
                 .padding(padding::dialog)
                 .style(ui::ContainerStyle::RoundedBox);
  // Centred while it fits; in a shorter window its lists give up room down to their least
  // heights, and then the whole dialog scrolls under the wheel.
  View front =
      ui::opaque<Message>(ui::scrollable<Message>(ui::centred(std::move(box))).fill_view(true))
          .width(ui::Fill)
          .height(ui::Fill);
  return ui::stack<Message>({std::move(screen), std::move(backdrop), std::move(front)});
}

View uncovered(View screen) {
  return ui::stack<Message>({std::move(screen)});
}

namespace {

View label_in(std::string text, std::optional<ui::Font> font) {
  View label = ui::text<Message>(std::move(text));
  if (font) label.font(std::move(*font));
  return label;
}

}  // namespace

View choice_button(std::string label, bool selected, std::optional<Message> on_press,
                   std::optional<ui::Font> font) {
  std::string shown = selected ? "✓ " + label : std::move(label);
  return ui::button<Message>(label_in(std::move(shown), std::move(font)))
      .on_press(std::move(on_press));
}

View task_button(std::string label, std::string busy_label, bool busy,
                 std::optional<Message> on_press, std::optional<ui::Font> font) {
  // Centred: a wide button keeps a label that is not centred at its start.
  return ui::button<Message>(
             label_in(busy ? std::move(busy_label) : std::move(label), std::move(font)).center_x())
      .on_press(unless_busy(busy, std::move(on_press)));
}

View page(std::string title, std::vector<View> content) {
  content.insert(content.begin(), ui::text<Message>(std::move(title)).size(text_size::page_title));
  return ui::column<Message>(std::move(content))
      .padding(padding::page)
      .spacing(spacing::form)
      .width(ui::Fill);
}

View dialog_title(std::string title) {
  return ui::text<Message>(std::move(title)).size(text_size::dialog_title);
}

View input_label(std::string label) {
  return ui::text<Message>(std::move(label)).size(text_size::label);
}

View logo(float side) {
  // The bytes never change; one shared copy spares a copy per redraw.
  static const auto bytes = [] {
    auto png = resources::logo_png();
    return std::make_shared<const std::vector<unsigned char>>(png.begin(), png.end());
  }();
  return ui::image<Message>(bytes).width(side).height(side);
}
