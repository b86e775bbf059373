#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QScrollArea>

#include "ui/node.h"
#include "ui/qt/cell_pool.h"
#include "ui/qt/mounted.h"

namespace ui::qt {

// A scrolling list, a column's or a grid's, that makes widgets only for the rows in view.
// Showing or hiding a widget costs about the same whatever the row, so a list of a thousand rows
// would spend a keystroke's time on rows nobody can see. Rows out of view keep a height,
// measured when they were last shown or guessed from those that were, and the cells that scroll
// out wait hidden to be reused. A column's rows are its children, one cell each; a grid's are
// bands of as many cells as fit across, each band as high as its cells' ratio makes them.
class LazyRows : public QScrollArea {
  Q_OBJECT  // so that qobject_cast and findChild tell it from other scroll areas

 public:
  explicit LazyRows(CellMaker* cells);
  ~LazyRows() override;

  // The column's next node: the cells in view are patched, made or reused for it.
  void show_rows(NodePtr node);
  // Detaches every cell from its node; nothing is made or sent after.
  void retire();
  // The cells that have widgets now, in the order of the node's children.
  std::vector<const Mounted*> realised() const;
  // As a scrollable's: given a least height, just that, taking more only from free room; else
  // a page that scrolls would grow to make room for the rows.
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  struct Shown {
    std::size_t index;
    std::unique_ptr<Mounted> cell;
  };
  // How the cells sit across the width.
  struct Across {
    std::size_t per_row = 1;
    float cell_width = 0;
    int cell_height = 0;  // 0: every row is measured
  };
  Across across(int width) const;
  // The width the rows are laid out in: the viewport's with the scroll bar shown, whether it is
  // or not. Rows laid out in the whole width are wider, and tiles taller, than with the bar: a
  // grid that needs the bar only without it would show and hide it for good.
  int room() const;
  void relayout();
  void lay_out_once();
  // Shows the cells of row r with their top at y; returns the row's height.
  int show_row(std::size_t r, int y, int left, std::vector<Shown>& was);
  // The cell for children[i]: the one that showed it, a spare or a new one.
  std::unique_ptr<Mounted> take_cell(std::vector<Shown>& was, std::size_t i);
  // Qt moves the hover only as the mouse moves: a mouse left still over cells that scrolled or
  // were reused would keep it on a cell no longer under it. A move where the mouse is puts it
  // back.
  void follow_mouse();
  std::string key(std::size_t i) const;
  int guess(std::size_t r) const;
  // Where row r starts when the rows above it take their guessed heights.
  int guessed_top(std::size_t r) const;

  NodePtr node_;
  bool keyed_ = false;
  QWidget* canvas_;
  CellPool pool_;
  Across across_;
  std::vector<Shown> shown_;
  // Heights at measured_width_, by row id, or by position when the rows carry no ids.
  std::unordered_map<std::string, int> heights_;
  int measured_width_ = -1;
  long long measured_sum_ = 0;
  int measured_count_ = 0;
  bool laying_out_ = false;
  bool moved_ = false;  // cells moved or were hidden since the mouse was last followed
  // The first cell shown and where it was put, to keep it in place when the guesses above it
  // or the cells a row holds change.
  std::size_t anchor_ = 0;
  std::string anchor_key_;
  int anchor_top_ = -1;
  int anchor_height_ = 0;
};

}  // namespace ui::qt
