#pragma once

// The inputs a handler hands the keyboard to, by the ids their views give them.
inline constexpr const char* kSignInUsernameInput = "sign-in-username-input";
