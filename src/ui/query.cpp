/*
 * Text matching behind the query helpers: a node matches on its own text, and a label is held when
 * the node or any descendant carries it.
 */
#include "ui/query.h"

#include <algorithm>

namespace ui {

namespace detail {
bool has_text(const Node& n, std::string_view t) {
  return n.kind == Kind::Text && n.text == t;
}
bool holds_label(const Node& n, std::string_view label) {
  if (has_text(n, label)) return true;
  return std::any_of(n.children.begin(), n.children.end(),
                     [&](const NodePtr& c) { return holds_label(*c, label); });
}
}  // namespace detail

}  // namespace ui
