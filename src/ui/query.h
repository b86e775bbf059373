/*
 * Lookups over an element tree for tests, needing no display. Each finder builds a predicate over
 * Node and hands it to find or find_all. Those search from the root's shared node through
 * find_node and find_nodes and wrap each hit back into an Element of the same message type. An
 * empty optional or vector means nothing matched.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/element.h"

// Lookups for tests: no display needed.
namespace ui {

namespace detail {
bool has_text(const Node& n, std::string_view t);
bool holds_label(const Node& n, std::string_view label);
}  // namespace detail

// A null NodePtr from find_node means no match and becomes nullopt.
template <class Msg>
std::optional<Element<Msg>> find(const Element<Msg>& root,
                                 const std::function<bool(const Node&)>& pred) {
  if (NodePtr n = find_node(root.share(), pred)) return Element<Msg>(n);
  return std::nullopt;
}
template <class Msg>
std::vector<Element<Msg>> find_all(const Element<Msg>& root,
                                   const std::function<bool(const Node&)>& pred) {
  std::vector<Element<Msg>> out;
  for (NodePtr& n : find_nodes(root.share(), pred)) out.emplace_back(std::move(n));
  return out;
}

// The first text node whose content is exactly `t`.
template <class Msg>
std::optional<Element<Msg>> find_by_text(const Element<Msg>& root, std::string_view t) {
  return find(root, [t](const Node& n) { return detail::has_text(n, t); });
}
// The first button whose content shows the text `label` (anywhere inside it).
template <class Msg>
std::optional<Element<Msg>> find_button(const Element<Msg>& root, std::string_view label) {
  // The label may sit in any text descendant, so text nested in rows or containers inside the
  // button still counts.
  return find(root, [label](const Node& n) {
    return n.kind == Kind::Button && detail::holds_label(n, label);
  });
}
template <class Msg>
std::optional<Element<Msg>> find_by_id(const Element<Msg>& root, std::string_view id) {
  return find(root, [id](const Node& n) { return n.id == id; });
}
template <class Msg>
std::optional<Element<Msg>> find_by_placeholder(const Element<Msg>& root, std::string_view p) {
  // Only text inputs and pick lists are checked, so a node of another kind with a matching
  // placeholder is skipped.
  return find(root, [p](const Node& n) {
    return (n.kind == Kind::TextInput || n.kind == Kind::PickList) && n.placeholder == p;
  });
}
template <class Msg>
std::vector<Element<Msg>> find_all_by_kind(const Element<Msg>& root, Kind kind) {
  return find_all(root, [kind](const Node& n) { return n.kind == kind; });
}
// Every text of the tree in drawing order.
template <class Msg>
std::vector<std::string> texts(const Element<Msg>& root) {
  return texts_of(root.node());
}

}  // namespace ui
