#include "ui/node.h"

#include <algorithm>
#include <cmath>

namespace ui {

int grid_columns(float width, float max_cell_width, float spacing) {
  if (max_cell_width <= 0 || width <= max_cell_width) return 1;
  // n columns fit when n * max + (n - 1) * spacing >= width; take the fewest.
  float n = std::ceil((width + spacing) / (max_cell_width + spacing));
  return std::max(1, static_cast<int>(n));
}

void pass_font_down(Node& n) {
  if (n.rows) {
    // Rows made later take the font when they are made.
    auto source = std::make_shared<RowSource>(*n.rows);
    source->make = [make = n.rows->make, font = n.font](std::size_t i) -> NodePtr {
      NodePtr row = make(i);
      if (!row || row->font_set || row->font == font) return row;
      auto copy = std::make_shared<Node>(*row);
      copy->font = font;
      pass_font_down(*copy);
      return copy;
    };
    n.rows = std::move(source);
  }
  for (NodePtr& child : n.children) {
    // An unset child that already draws this font got it, with its subtree, from here.
    if (!child || child->font_set || child->font == n.font) continue;
    auto copy = std::make_shared<Node>(*child);  // children are shared: copy on write
    copy->font = n.font;
    pass_font_down(*copy);
    child = std::move(copy);
  }
}

bool lists_children(Kind k) {
  return k == Kind::Column || k == Kind::Row || k == Kind::Grid || k == Kind::LazyColumn ||
         k == Kind::LazyGrid;
}

bool holds_child_id(const Node& list, std::string_view id) {
  if (id.empty() || !lists_children(list.kind)) return false;
  return std::ranges::any_of(list.children, [&](const NodePtr& c) { return c && c->id == id; });
}

namespace {
template <class Visit>
bool walk(const NodePtr& n, const Visit& visit) {
  if (!n) return false;
  if (visit(n)) return true;
  for (const NodePtr& c : n->children)
    if (walk(c, visit)) return true;
  for (std::size_t i = 0; n->rows && i < n->rows->count; ++i)
    if (walk(n->rows->make(i), visit)) return true;
  return false;
}
}  // namespace

NodePtr find_node(const NodePtr& root, const std::function<bool(const Node&)>& pred) {
  NodePtr found;
  walk(root, [&](const NodePtr& n) {
    if (!pred(*n)) return false;
    found = n;
    return true;
  });
  return found;
}

std::vector<NodePtr> find_nodes(const NodePtr& root, const std::function<bool(const Node&)>& pred) {
  std::vector<NodePtr> out;
  walk(root, [&](const NodePtr& n) {
    if (pred(*n)) out.push_back(n);
    return false;
  });
  return out;
}

std::vector<std::string> texts_of(const Node& root) {
  std::vector<std::string> out;
  if (root.kind == Kind::Text) out.push_back(root.text);
  auto add = [&](const Node& c) {
    auto sub = texts_of(c);
    out.insert(out.end(), sub.begin(), sub.end());
  };
  for (const NodePtr& c : root.children) add(*c);
  for (std::size_t i = 0; root.rows && i < root.rows->count; ++i) add(*root.rows->make(i));
  return out;
}

}  // namespace ui
