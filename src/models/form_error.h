#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <tl/expected.hpp>

#include "util/result.h"

// The refusals of the first-run and sign-in forms that the cards show in either language. The
// screens find a refusal's Lao by its kind, so a change of English wording keeps the Lao.
enum class FormError {
  PasswordsDoNotMatch,
  AccountInactive,
  RestaurantNameRequired,
  NameAndUsernameRequired,
  UsernameHasSpaces,
  IncorrectCredentials,
  UsernameInUse,
  CredentialsMissing,
  PasswordTooShort,
  SetupAlreadyCompleted,
  RestaurantPhoneTooLong,
};

std::string_view english_text(FormError error);

// A refused form as the user reads it. A failure of the file or of a stored value has no kind:
// its text is shown as worded, in every language.
struct FormFailure {
  std::string text;
  std::optional<FormError> kind;

  FormFailure(FormError error) : text(english_text(error)), kind(error) {}
  FormFailure(std::string other) : text(std::move(other)) {}
  bool operator==(const FormFailure&) const = default;
};

template <class T>
using FormResult = tl::expected<T, FormFailure>;
using FormStatus = FormResult<void>;

inline tl::unexpected<FormFailure> fail(FormFailure failure) {
  return tl::unexpected<FormFailure>(std::move(failure));
}

// For the forms that show every error in English.
template <class T>
Result<T> text_only(FormResult<T> result) {
  return std::move(result).map_error(&FormFailure::text);
}

// The line of an error that may not have happened: empty when it did not.
inline std::string_view failure_text(const std::optional<FormFailure>& failure) {
  return failure ? std::string_view(failure->text) : std::string_view();
}
