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

// A lazy row: a strip that scrolls sideways and asks its node's row source only for the rows in
// view, so that neither the view nor the widgets grow with the list. Rows out of view are as wide
// as the rows measured so far are on average; the cells that scroll out wait hidden to be reused.
// A cell whose row carries an id stays with that id wherever the row moved.
class LazyStrip : public QScrollArea {
  Q_OBJECT  // so that qobject_cast and findChild tell it from other scroll areas

 public:
  explicit LazyStrip(CellMaker* cells);
  ~LazyStrip() override;

  // The strip's next node: the rows in view are made again, and their cells patched.
  void show_rows(NodePtr node);
  // Detaches every cell from its node; nothing is made or sent after.
  void retire();
  // The cells that have widgets now, left to right.
  std::vector<const Mounted*> realised() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  // A wheel turned up and down scrolls the strip sideways, as over any sideways strip.
  void wheelEvent(QWheelEvent* e) override;

 private:
  struct Shown {
    std::string key;
    std::size_t index = 0;
    std::unique_ptr<Mounted> cell;
  };
  // A row shown, measured and waiting to be placed.
  struct Placed {
    Shown shown;
    int width = 0, height = 0;
    bool fills = false;  // takes the strip's height
    int x = 0;
  };
  void relayout();
  void lay_out_once();
  Placed show_row(std::size_t i, std::vector<Shown>& was);
  // The cell for `row`: the one that showed its key, a spare or a new one.
  std::unique_ptr<Mounted> take_cell(std::vector<Shown>& was, const NodePtr& row,
                                     const std::string& key);
  // A row's key: its id, or its place when it has none.
  static std::string key_of(std::size_t i, const Node& row);
  int pitch() const;
  int strip_height() const;

  NodePtr node_;
  QWidget* canvas_;
  CellPool pool_;
  std::vector<Shown> shown_;
  // Widths measured, by key, and their sum: the guess for the rows not in view.
  std::unordered_map<std::string, int> widths_;
  long long width_sum_ = 0;
  int tallest_ = 0;  // the tallest cell shown so far, for the strip's own height
  bool laying_out_ = false;
  // The first row in view and where it was put, to keep it there while guesses change.
  std::string anchor_key_;
  std::size_t anchor_index_ = 0;
  int anchor_x_ = 0;
};

}  // namespace ui::qt
