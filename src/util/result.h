#pragma once

#include <string>
#include <utility>

#include <tl/expected.hpp>

// A value or the error text that reaches the user, never an exception.
template <class T>
using Result = tl::expected<T, std::string>;

using Status = Result<void>;

inline tl::unexpected<std::string> fail(std::string text) {
  return tl::unexpected<std::string>(std::move(text));
}

#define QV_CONCAT_INNER(a, b) a##b
#define QV_CONCAT(a, b) QV_CONCAT_INNER(a, b)

// Early return keeps each operation a straight list of statements:
//   QV_TRY(auto conn, connect(path));   QV_CHECK(stmt.run());
#define QV_TRY(decl, expr) QV_TRY_IMPL(QV_CONCAT(qv_try_, __LINE__), decl, expr)
#define QV_TRY_IMPL(tmp, decl, expr)                       \
  auto tmp = (expr);                                       \
  if (!tmp) return tl::unexpected(std::move(tmp).error()); \
  decl = std::move(tmp).value()

#define QV_CHECK(expr) QV_CHECK_IMPL(QV_CONCAT(qv_check_, __LINE__), expr)
#define QV_CHECK_IMPL(tmp, expr)                             \
  do {                                                       \
    auto tmp = (expr);                                       \
    if (!tmp) return tl::unexpected(std::move(tmp).error()); \
  } while (0)
