#include "models/form_error.h"

#include <utility>

std::string_view english_text(FormError error) {
  switch (error) {
    case FormError::PasswordsDoNotMatch:
      return "Passwords do not match";
    case FormError::AccountInactive:
      return "This account is inactive";
    case FormError::RestaurantNameRequired:
      return "Restaurant name is required";
    case FormError::NameAndUsernameRequired:
      return "Name and username are required";
    case FormError::UsernameHasSpaces:
      return "Username cannot contain spaces";
    case FormError::IncorrectCredentials:
      return "Incorrect username or password";
    case FormError::UsernameInUse:
      return "That username is already in use";
    case FormError::CredentialsMissing:
      return "Enter your username and password";
    case FormError::PasswordTooShort:
      return "Password must be at least 8 characters";
    case FormError::SetupAlreadyCompleted:
      return "Restaurant setup has already been completed";
    case FormError::RestaurantPhoneTooLong:
      return "Restaurant phone cannot exceed 40 characters";
  }
  std::unreachable();
}
