#pragma once

#include <cassert>
#include <concepts>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/node.h"

namespace ui {

// The message type of elements that carry no message (texts, images, spaces, disabled
// buttons); such an element converts to an element of any message type.
struct NoMessage {};

// A view node: a cheap handle on a shared node, copied on write. Builders of elements that
// carry messages name the message type, ui::button<Message>("Sign in").on_press(...); the
// others (text, image, space) need not, and convert into any element. Setters come in & and &&
// forms so that chains on temporaries never copy the node.
template <class Msg>
class Element {
 public:
  // An empty space, so that elements can sit in containers that need a default.
  Element() : Element(Kind::Space) {}
  explicit Element(Kind kind) : node_(std::make_shared<Node>(kind)) {}
  explicit Element(NodePtr node) : node_(std::const_pointer_cast<Node>(std::move(node))) {}
  template <class Other>
  requires(std::same_as<Other, NoMessage> && !std::same_as<Msg, NoMessage>)
      Element(const Element<Other>& other)
      : node_(std::const_pointer_cast<Node>(other.share())) {}

  const Node& node() const { return *node_; }
  NodePtr share() const { return node_; }
  Kind kind() const { return node_->kind; }
  const std::string& content() const { return node_->text; }
  std::vector<Element> children() const {
    std::vector<Element> out;
    out.reserve(node_->children.size());
    for (const auto& c : node_->children) out.emplace_back(c);
    return out;
  }

  // What the control would send; none when it sends nothing.
  std::optional<Msg> press_message() const { return read(node_->on_press); }
  std::optional<Msg> submit_message() const { return read(node_->on_submit); }
  std::optional<Msg> input_message(std::string text) const {
    if (!node_->on_input) return std::nullopt;
    return read(node_->on_input(std::move(text)));
  }
  std::optional<Msg> select_message(std::string option) const {
    if (!node_->on_select) return std::nullopt;
    return read(node_->on_select(std::move(option)));
  }
  bool enabled() const { return node_->on_press.has_value(); }

#define QV_UI_SETTER(name, params, ...) \
  Element& name params& {               \
    Node& n = mut();                    \
    __VA_ARGS__;                        \
    return *this;                       \
  }                                     \
  Element&& name params&& {             \
    Node& n = mut();                    \
    __VA_ARGS__;                        \
    return std::move(*this);            \
  }

  QV_UI_SETTER(padding, (Padding p), n.padding = p)
  QV_UI_SETTER(padding, (float vertical, float horizontal),
               n.padding = Padding(vertical, horizontal))
  QV_UI_SETTER(spacing, (float s), n.spacing = s)
  QV_UI_SETTER(width, (Length l), n.width = l)
  QV_UI_SETTER(height, (Length l), n.height = l)
  QV_UI_SETTER(max_width, (float w), n.max_width = w)
  QV_UI_SETTER(min_height, (float h), n.min_height = h)
  QV_UI_SETTER(align_x, (Align a), n.align_x = a)
  QV_UI_SETTER(align_y, (Align a), n.align_y = a)
  QV_UI_SETTER(center_x, (), n.align_x = Align::Center)
  QV_UI_SETTER(center_y, (), n.align_y = Align::Center)
  QV_UI_SETTER(size, (float px), n.text_size = px)
  // The element's font, also for every descendant that sets none (the nearest wins);
  // Font::default_font() set here keeps the default against an enclosing font.
  QV_UI_SETTER(font, (Font f), n.font = std::move(f); n.font_set = true; pass_font_down(n))
  QV_UI_SETTER(color, (Color c), n.color = c)
  QV_UI_SETTER(style, (ContainerStyle s), n.style = s)
  QV_UI_SETTER(id, (std::string key), n.id = std::move(key))
  QV_UI_SETTER(tooltip, (std::string t), n.tooltip = std::move(t))
  QV_UI_SETTER(secure, (bool on), n.secure = on)
  QV_UI_SETTER(wrap, (bool on), n.wrap = on)
  QV_UI_SETTER(elide, (bool on), n.elide = on)
  QV_UI_SETTER(keep_end, (std::string end), n.kept_end = std::move(end))
  QV_UI_SETTER(fits, (std::shared_ptr<const std::vector<std::string>> texts),
               n.fits = std::move(texts))
  QV_UI_SETTER(flow, (bool on), n.flow = on)
  QV_UI_SETTER(reveal, (bool on), n.reveal = on)
  QV_UI_SETTER(fill_view, (bool on), n.fill_view = on)
  QV_UI_SETTER(placeholder, (std::string p), n.placeholder = std::move(p))
  QV_UI_SETTER(value, (std::string t), n.text = std::move(t))
  QV_UI_SETTER(options, (std::vector<std::string> o), n.options = std::move(o))
  QV_UI_SETTER(selected, (std::optional<std::string> o), n.selected = std::move(o))
  QV_UI_SETTER(png, (std::shared_ptr<const std::vector<unsigned char>> bytes),
               n.png = std::move(bytes))
  QV_UI_SETTER(direction, (Direction d), n.direction = d)
  QV_UI_SETTER(rows, (std::shared_ptr<const RowSource> r), n.rows = std::move(r);
               if (n.font_set || !n.font.is_default()) pass_font_down(n))
  QV_UI_SETTER(max_cell_width, (float w), n.max_cell_width = w)
  QV_UI_SETTER(aspect_ratio, (float w, float h), n.aspect_ratio = h > 0 ? w / h : 1)
  // A repeated id is a fault of the view, caught in debug builds.
  QV_UI_SETTER(push, (Element child), assert(!holds_child_id(n, child.node().id));
               n.children.push_back(child.share());
               if (n.font_set || !n.font.is_default()) pass_font_down(n))
  // A press or submit message, or none (std::nullopt) for a control that sends nothing.
  QV_UI_SETTER(on_press, (std::optional<Msg> m), n.on_press = ui::erase(std::move(m)))
  QV_UI_SETTER(on_submit, (std::optional<Msg> m), n.on_submit = ui::erase(std::move(m)))
  QV_UI_SETTER(on_input, (std::function<std::optional<Msg>(std::string)> f),
               n.on_input = erase_each(std::move(f)))
  QV_UI_SETTER(on_select, (std::function<std::optional<Msg>(std::string)> f),
               n.on_select = erase_each(std::move(f)))
#undef QV_UI_SETTER

 private:
  Node& mut() {
    if (node_.use_count() > 1) node_ = std::make_shared<Node>(*node_);
    return *node_;
  }
  static std::optional<Msg> read(const ErasedMessage& m) {
    return decode<Msg>(m);
  }
  static std::function<ErasedMessage(std::string)> erase_each(
      std::function<std::optional<Msg>(std::string)> f) {
    if (!f) return {};
    return [f = std::move(f)](std::string s) { return ui::erase(f(std::move(s))); };
  }

  std::shared_ptr<Node> node_;
};

namespace detail {
template <class Msg>
Element<Msg> with_children(Kind kind, std::vector<Element<Msg>> children) {
  Element<Msg> e(kind);
  for (auto& c : children) e.push(std::move(c));
  return e;
}
template <class Msg>
Element<Msg> wrap(Kind kind, Element<Msg> child) {
  Element<Msg> e(kind);
  e.push(std::move(child));
  return e;
}
}  // namespace detail

template <class Msg = NoMessage>
Element<Msg> text(std::string content) {
  return Element<Msg>(Kind::Text).value(std::move(content));
}

template <class Msg = NoMessage>
Element<Msg> button(Element<Msg> content) {
  return detail::wrap(Kind::Button, std::move(content));
}
template <class Msg = NoMessage>
Element<Msg> button(std::string label) {
  return button<Msg>(text<Msg>(std::move(label)));
}

// A single-line input showing `value`; without on_input it is read-only.
template <class Msg>
Element<Msg> text_input(std::string placeholder, std::string value) {
  return Element<Msg>(Kind::TextInput)
      .placeholder(std::move(placeholder))
      .value(std::move(value))
      .width(Fill);
}

template <class Msg>
Element<Msg> pick_list(std::vector<std::string> options, std::optional<std::string> selected,
                       std::function<std::optional<Msg>(std::string)> on_select) {
  return Element<Msg>(Kind::PickList)
      .options(std::move(options))
      .selected(std::move(selected))
      .on_select(std::move(on_select));
}

template <class Msg>
Element<Msg> column(std::vector<Element<Msg>> children) {
  return detail::with_children(Kind::Column, std::move(children));
}
template <class Msg>
Element<Msg> column(std::initializer_list<Element<Msg>> children) {
  return column<Msg>(std::vector<Element<Msg>>(children));
}
template <class Msg>
Element<Msg> row(std::vector<Element<Msg>> children) {
  return detail::with_children(Kind::Row, std::move(children));
}
template <class Msg>
Element<Msg> row(std::initializer_list<Element<Msg>> children) {
  return row<Msg>(std::vector<Element<Msg>>(children));
}
// Layers drawn in order, each as large as the stack; presses reach the top layer first. A layer
// above the first shows those under it wherever it draws nothing, a scrollable's too.
template <class Msg>
Element<Msg> stack(std::vector<Element<Msg>> layers) {
  Element<Msg> e = detail::with_children(Kind::Stack, std::move(layers));
  return std::move(e).width(Fill).height(Fill);
}
template <class Msg>
Element<Msg> stack(std::initializer_list<Element<Msg>> layers) {
  return stack<Msg>(std::vector<Element<Msg>>(layers));
}

template <class Msg>
Element<Msg> container(Element<Msg> child) {
  return detail::wrap(Kind::Container, std::move(child));
}
// Scrolls vertically unless told .direction(Direction::Horizontal).
template <class Msg>
Element<Msg> scrollable(Element<Msg> child) {
  return detail::wrap(Kind::Scrollable, std::move(child)).width(Fill).height(Fill);
}
// A column that scrolls, for lists of hundreds of rows: only the rows in view have widgets,
// made as they scroll in, so a redraw costs what the screen shows. Every row spans the
// column's width; rows that all carry distinct ids keep their widgets by id.
template <class Msg>
Element<Msg> lazy_column(std::vector<Element<Msg>> rows) {
  return detail::with_children(Kind::LazyColumn, std::move(rows)).width(Fill).height(Fill);
}
// A row that scrolls sideways over `count` rows made by `make(i)` only while they are in
// view, for lists that grow with the data: a redraw costs what the strip shows, not what it
// holds. A row that carries an id keeps its widget by it, so a change patches only that row.
// `make` is called while the view is drawn and as the strip scrolls; whatever it reads must
// outlive the view. A screen's `make` reads the live `App` by reference: a view must not
// outlive the state it was made from, and the runtime draws anew after every run of updates.
template <class Msg, class Make>
requires std::convertible_to<std::invoke_result_t<Make&, std::size_t>, Element<Msg>> Element<Msg>
lazy_row(std::size_t count, Make make) {
  Element<Msg> e(Kind::LazyRow);
  auto source = std::make_shared<RowSource>();
  source->count = count;
  source->make = [make = std::move(make)](std::size_t i) mutable {
    return Element<Msg>(make(i)).share();
  };
  return std::move(e).rows(std::move(source)).width(Fill);
}
// Presses on the content of an opaque layer stop there, also on the room inside a box drawn
// around it; presses on its empty space reach the layer underneath.
template <class Msg>
Element<Msg> opaque(Element<Msg> child) {
  return detail::wrap(Kind::Opaque, std::move(child));
}
template <class Msg>
Element<Msg> mouse_area(Element<Msg> child) {
  return detail::wrap(Kind::MouseArea, std::move(child));
}

template <class Msg = NoMessage>
Element<Msg> image(std::shared_ptr<const std::vector<unsigned char>> png) {
  return Element<Msg>(Kind::Image).png(std::move(png));
}
template <class Msg = NoMessage>
Element<Msg> image(std::vector<unsigned char> png) {
  return image<Msg>(std::make_shared<const std::vector<unsigned char>>(std::move(png)));
}
template <class Msg = NoMessage>
Element<Msg> image(std::span<const unsigned char> png) {
  return image<Msg>(std::vector<unsigned char>(png.begin(), png.end()));
}

template <class Msg = NoMessage>
Element<Msg> space() {
  return Element<Msg>(Kind::Space);
}
template <class Msg = NoMessage>
Element<Msg> horizontal_space() {
  return space<Msg>().width(Fill);
}
template <class Msg = NoMessage>
Element<Msg> vertical_space() {
  return space<Msg>().height(Fill);
}

// Cells in rows, as many columns as fit while none is wider than max_cell_width; every cell
// keeps the aspect ratio.
template <class Msg>
Element<Msg> grid(std::vector<Element<Msg>> cells) {
  return detail::with_children(Kind::Grid, std::move(cells)).width(Fill);
}
// A grid that scrolls, for hundreds of cells: as with lazy_column, only the rows of cells in
// view have widgets.
template <class Msg>
Element<Msg> lazy_grid(std::vector<Element<Msg>> cells) {
  return detail::with_children(Kind::LazyGrid, std::move(cells)).width(Fill).height(Fill);
}

// The content centred both ways in all the space its parent leaves free.
template <class Msg>
Element<Msg> centred(Element<Msg> content) {
  return container<Msg>(std::move(content)).width(Fill).height(Fill).center_x().center_y();
}

namespace detail {
template <class R, class F>
using made_t = std::invoke_result_t<F&, std::ranges::range_reference_t<R>>;
template <class R, class F>
std::vector<made_t<R, F>> make_each(R&& items, F& make) {
  std::vector<made_t<R, F>> out;
  if constexpr (std::ranges::sized_range<R>) out.reserve(std::ranges::size(items));
  for (auto&& item : items) out.push_back(make(item));
  return out;
}
}  // namespace detail

// One child per item of the range, made by `make`, in the range's order.
template <std::ranges::input_range R, class F>
detail::made_t<R, F> column_of(R&& items, F make) {
  return column(detail::make_each(std::forward<R>(items), make));
}
template <std::ranges::input_range R, class F>
detail::made_t<R, F> row_of(R&& items, F make) {
  return row(detail::make_each(std::forward<R>(items), make));
}

}  // namespace ui
