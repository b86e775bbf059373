#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/erased_message.h"

namespace ui {

enum class Kind {
  Text,
  Button,
  TextInput,
  PickList,
  Column,
  Row,
  Container,
  Scrollable,
  Stack,
  Opaque,
  MouseArea,
  Image,
  Space,
  Grid,
  LazyColumn,
  LazyGrid,
  LazyRow,
};

// Width or height: a fixed number of logical pixels, a share of the free space, or the
// content's own size.
struct Length {
  enum class Mode { Shrink, Fill, Fixed };
  Mode mode = Mode::Shrink;
  float value = 0;  // pixels when Fixed, the share when Fill

  constexpr Length() = default;
  constexpr Length(int px) : mode(Mode::Fixed), value(static_cast<float>(px)) {}
  constexpr Length(float px) : mode(Mode::Fixed), value(px) {}
  static constexpr Length fill_portion(int share) {
    Length l;
    l.mode = Mode::Fill;
    l.value = static_cast<float>(share);
    return l;
  }
  static constexpr Length shrink() { return Length(); }
  bool is_fill() const { return mode == Mode::Fill; }
  bool is_fixed() const { return mode == Mode::Fixed; }
  friend bool operator==(const Length&, const Length&) = default;
};

inline constexpr Length Fill = Length::fill_portion(1);
inline constexpr Length Shrink = Length::shrink();

// Display colour only; never used for amounts.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// An empty family is the application's default font.
struct Font {
  std::string family;
  static Font default_font() { return {}; }
  static Font named(std::string family) { return Font{std::move(family)}; }
  bool is_default() const { return family.empty(); }
  friend bool operator==(const Font&, const Font&) = default;
};

struct Padding {
  float top = 0, right = 0, bottom = 0, left = 0;
  constexpr Padding() = default;
  constexpr Padding(float all) : top(all), right(all), bottom(all), left(all) {}
  constexpr Padding(int all) : Padding(static_cast<float>(all)) {}
  constexpr Padding(float vertical, float horizontal)
      : top(vertical), right(horizontal), bottom(vertical), left(horizontal) {}
  friend bool operator==(const Padding&, const Padding&) = default;
};

enum class Align { Start, Center, End };

enum class ContainerStyle { Plain, RoundedBox, BorderedBox, Backdrop };

enum class Direction { Vertical, Horizontal };

struct Node;

// The rows of a lazy row, made only when asked for: a list of tens of thousands would
// otherwise cost a node per row on every redraw. A made row's id is its key.
struct RowSource {
  std::size_t count = 0;
  std::function<std::shared_ptr<const Node>(std::size_t)> make;
};

// One node of a view, with its messages type-erased so that the toolkit side needs no
// template. Element<Msg> is the typed face of it.
struct Node {
  explicit Node(Kind k) : kind(k) {}

  Kind kind;
  std::string text;  // text content, input value
  std::string placeholder;
  std::string id;       // widget id for focus; also the reconciler's key
  std::string tooltip;  // shown while the pointer rests on the element; none when empty
  bool secure = false;
  bool wrap = true;  // a text breaks at word boundaries when its room is narrower
  // Given less room than its lines need, a text takes what it is given, down to one line, and
  // shows the lines that fit, the last ending in "…".
  bool elide = false;
  // The end of the text that stays whole when an eliding text is cut short: the cut and its "…"
  // fall before it.
  std::string kept_end;
  // Texts the element must be wide enough to show whole in its font: a fixed width grows to the
  // widest, a text never gets less. A "0" in them stands for any digit, so that a column's
  // figures can be handed over as the few shapes they take.
  std::shared_ptr<const std::vector<std::string>> fits;
  // A row that flows: children that do not fit its width go on to further lines.
  bool flow = false;
  // Brought into view in the scrolling areas around it when it appears or its text changes.
  bool reveal = false;
  // A vertical scrollable whose content fills its view and scrolls only once the view is less
  // than the content's least height.
  bool fill_view = false;
  std::vector<std::string> options;
  std::optional<std::string> selected;

  Padding padding;
  float spacing = 0;
  Length width = Shrink;
  Length height = Shrink;
  std::optional<float> max_width;
  // A filling height is never squeezed below this; a fixed height above it gives up room down to
  // it when its column is short.
  std::optional<float> min_height;
  Align align_x = Align::Start;
  Align align_y = Align::Start;
  std::optional<float> text_size;
  // The font drawn; when font_set is false it was passed down from the nearest enclosing
  // element that set one, or is the default.
  Font font;
  bool font_set = false;
  std::optional<Color> color;
  ContainerStyle style = ContainerStyle::Plain;
  Direction direction = Direction::Vertical;
  float max_cell_width = 200;
  float aspect_ratio = 1;  // cell width over cell height
  std::shared_ptr<const std::vector<unsigned char>> png;

  std::vector<std::shared_ptr<const Node>> children;
  std::shared_ptr<const RowSource> rows;  // a lazy row's, instead of children

  ErasedMessage on_press;  // empty: no press message
  std::function<ErasedMessage(std::string)> on_input;
  ErasedMessage on_submit;
  std::function<ErasedMessage(std::string)> on_select;
};

using NodePtr = std::shared_ptr<const Node>;

// Columns of a responsive grid: as many as fit while no column is wider than max_cell_width.
int grid_columns(float width, float max_cell_width, float spacing);

// Hands `n`'s font to every descendant that sets none of its own, stopping at those that do.
void pass_font_down(Node& n);

// The kinds whose children are a list, matched by id when every child carries a distinct one.
bool lists_children(Kind k);
// Whether a child of `list` already carries `id`: one more such child would lose the list its
// matching by id.
bool holds_child_id(const Node& list, std::string_view id);

// Depth-first, pre-order search.
NodePtr find_node(const NodePtr& root, const std::function<bool(const Node&)>& pred);
std::vector<NodePtr> find_nodes(const NodePtr& root, const std::function<bool(const Node&)>& pred);
// The texts of the subtree in drawing order (text nodes only).
std::vector<std::string> texts_of(const Node& root);

}  // namespace ui
