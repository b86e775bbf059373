#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "app/message.h"
#include "ui/task.h"

// A change to a form's field clears the form's error line. The form is a record, or an optional
// one that drops the change while it is closed; its error line is its `error` unless another is
// named (the sign-in and settings inputs live in App, each screen with its own error line).
template <class Form, class Fields, class Field, class Value>
ui::Task<Message> edit_field(Form& form, Field Fields::*field, Value&& value,
                             std::optional<std::string> Fields::*error = &Fields::error) {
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
