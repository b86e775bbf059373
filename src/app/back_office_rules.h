#pragma once

#include <optional>
#include <string>
#include <utility>

#include "app/state.h"
#include "util/result.h"

// Small rules the report's, the receipts' and the shifts' handlers share.

inline bool signed_in(const App& app) {
  return app.current_user.has_value();
}

// A success replaces what is shown and clears its error line; on a failure what is already
// shown stays, with the error.
template <class Value, class Shown>
void take_loaded(Result<Value> result, Shown& shown, std::optional<std::string>& error) {
  if (result) {
    shown = std::move(*result);
    error.reset();
  } else {
    error = std::move(result.error());
  }
}
