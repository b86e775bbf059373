#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "app/message_fwd.h"
#include "ui/task.h"

// A change to a form's field clears the form's error line. The form is a record, or an optional
// one that drops the change while it is closed; its error line is its `error` unless another is
// named (the sign-in and settings inputs live in App, each screen with its own error line).
template <class Form, class Fields, class Field, class Value, class Error = std::string>
ui::Task<Message> edit_field(Form& form, Field Fields::*field, Value&& value,
                             std::optional<Error> Fields::*error = &Fields::error) {
  static_assert(std::is_same_v<Form, Fields> || std::is_same_v<Form, std::optional<Fields>>);
  Fields* fields = nullptr;
  if constexpr (std::is_same_v<Form, Fields>)
    fields = &form;
  else if (form)
    fields = &*form;
  if (fields) {
    fields->*field = std::forward<Value>(value);
    (fields->*error).reset();
  }
  return ui::Task<Message>::none();
}

// One input of a form: the kind of message that brings its new value, and the field that holds
// it.
template <class Kind, auto Field>
struct Input {
  static constexpr auto field_for(std::type_identity<Kind>) { return Field; }
};

// The inputs of one form, each kind of message named once.
template <class... Each>
struct Inputs : Each... {
  using Each::field_for...;
};

template <class Kind, class FormInputs>
concept input_of = requires {
  FormInputs::field_for(std::type_identity<Kind>{});
};

// An input's message carries one value, the new value of its field: `edit_field` with it.
template <class FormInputs, class Form, input_of<FormInputs> Kind, class... ErrorLine>
ui::Task<Message> edit_input(Form& form, Kind m, ErrorLine... error) {
  auto [value] = std::move(m);
  return edit_field(form, FormInputs::field_for(std::type_identity<Kind>{}), std::move(value),
                    error...);
}
