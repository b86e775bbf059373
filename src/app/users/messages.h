#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "app/message_support.h"
#include "models/enums.h"
#include "models/user.h"
#include "util/result.h"

// The users screen: its list and the account form: update_users.
// Each kind is a plain value; its place in the catalogue (app/message.h) is its tag.
struct UsersMessages {
  struct UsersLoaded {
    Result<std::vector<User>> result{};
    uint64_t session{};  // the sign-in it was started in
    bool operator==(const UsersLoaded&) const = default;
  };
  struct UserFormNameChanged {
    std::string text{};
    bool operator==(const UserFormNameChanged&) const = default;
  };
  struct UserFormUsernameChanged {
    std::string text{};
    bool operator==(const UserFormUsernameChanged&) const = default;
  };
  struct UserFormPasswordChanged {
    std::string text{};
    bool operator==(const UserFormPasswordChanged&) const = default;
  };
  struct UserFormRoleSelected {
    UserRole role{};
    bool operator==(const UserFormRoleSelected&) const = default;
  };
  struct UserFormStatusSelected {
    UserStatus status{};
    bool operator==(const UserFormStatusSelected&) const = default;
  };
  struct NewUserPressed {
    bool operator==(const NewUserPressed&) const = default;
  };
  struct EditUserPressed {
    User user{};
    bool operator==(const EditUserPressed&) const = default;
  };
  struct UserFormCancelled {
    bool operator==(const UserFormCancelled&) const = default;
  };
  struct UserFormSubmitted {
    bool operator==(const UserFormSubmitted&) const = default;
  };
  struct UserSaved {
    Result<std::vector<User>> result{};
    uint64_t session{};  // the sign-in it was started in
    bool operator==(const UserSaved&) const = default;
  };

  using Kinds = std::variant<UsersLoaded, UserFormNameChanged, UserFormUsernameChanged,
                             UserFormPasswordChanged, UserFormRoleSelected, UserFormStatusSelected,
                             NewUserPressed, EditUserPressed, UserFormCancelled, UserFormSubmitted,
                             UserSaved>;
};

// One message of this area, as update_users receives it.
using UsersMessage = UsersMessages::Kinds;
