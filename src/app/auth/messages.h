/*
 * The messages of first-run setup, sign-in and sign-out, as small value types gathered in one
 * variant. The six Changed kinds each carry the field's whole new text; the Submitted and Pressed
 * kinds carry nothing; the two Done kinds carry the `FormResult<User>` that the setup or sign-in
 * job returns. `update_auth` visits the variant and handles each kind by its type.
 */
#pragma once

#include <string>
#include <variant>

#include "app/message_support.h"
#include "models/form_error.h"
#include "models/user.h"
#include "util/result.h"

// First-run setup, sign-in and sign-out: update_auth.
// Each kind is a plain value; its place in the catalogue (app/message.h) is its tag.
struct AuthMessages {
  // Exactly one member: `edit_input` unpacks a Changed message with a one-name structured binding,
  // so a second member here would no longer compile with it.
  struct SetupRestaurantNameChanged {
    std::string text{};
    // The defaulted `==` compares every member, so two messages are equal only when their texts
    // are.
    bool operator==(const SetupRestaurantNameChanged&) const = default;
  };
  struct SetupRestaurantPhoneChanged {
    std::string text{};
    bool operator==(const SetupRestaurantPhoneChanged&) const = default;
  };
  struct SetupAdminNameChanged {
    std::string text{};
    bool operator==(const SetupAdminNameChanged&) const = default;
  };
  struct AuthUsernameChanged {
    std::string text{};
    bool operator==(const AuthUsernameChanged&) const = default;
  };
  struct AuthPasswordChanged {
    std::string text{};
    bool operator==(const AuthPasswordChanged&) const = default;
  };
  struct SetupConfirmPasswordChanged {
    std::string text{};
    bool operator==(const SetupConfirmPasswordChanged&) const = default;
  };
  struct SetupSubmitted {
    bool operator==(const SetupSubmitted&) const = default;
  };
  // Its defaulted `==` compares the results, so it needs `FormResult<User>` to be comparable.
  struct SetupDone {
    FormResult<User> result{};
    bool operator==(const SetupDone&) const = default;
  };
  struct SignInSubmitted {
    bool operator==(const SignInSubmitted&) const = default;
  };
  struct SignInDone {
    FormResult<User> result{};
    bool operator==(const SignInDone&) const = default;
  };
  struct SignOutPressed {
    bool operator==(const SignOutPressed&) const = default;
  };

  using Kinds =
      std::variant<SetupRestaurantNameChanged, SetupRestaurantPhoneChanged, SetupAdminNameChanged,
                   AuthUsernameChanged, AuthPasswordChanged, SetupConfirmPasswordChanged,
                   SetupSubmitted, SetupDone, SignInSubmitted, SignInDone, SignOutPressed>;
};

// One message of this area, as update_auth receives it.
using AuthMessage = AuthMessages::Kinds;
