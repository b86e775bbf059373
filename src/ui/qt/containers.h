#pragma once

#include <vector>

#include <QScrollArea>
#include <QWidget>

#include "ui/node.h"
#include "ui/qt/sink.h"

namespace ui::qt {

// Scrolls every scroll area around `w` so that all of it, with a little room, is in view.
void bring_into_view(QWidget* w);

// Column, row, container, opaque layer, mouse area and stack: a widget that holds a layout.
class Box : public QWidget {
 public:
  Box(Kind kind, const Sink* sink);
  Kind kind() const { return kind_; }
  void set_style(ContainerStyle s);
  ContainerStyle style() const { return style_; }
  void set_node(NodePtr n) { node_ = std::move(n); }
  // Plain layout space: presses on it fall through to the layer underneath.
  bool is_plain() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  Kind kind_;
  ContainerStyle style_ = ContainerStyle::Plain;
  NodePtr node_;
  const Sink* sink_;
  bool redispatching_ = false;
};

// Cells laid out in rows; the column count follows the width.
class GridBox : public QWidget {
 public:
  GridBox();
  void set_geometry(float max_cell_width, float spacing, float aspect_ratio);
  void set_cells(std::vector<QWidget*> cells);
  void relayout();
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  int rows_for(int columns) const;
  std::vector<QWidget*> cells_;
  float max_cell_ = 200, spacing_ = 0, aspect_ = 1;
};

class ScrollArea : public QScrollArea {
 public:
  explicit ScrollArea(Direction d);
  // Content as high as the view, or its least height when that is more.
  void set_fill_view(bool on);
  // QScrollArea::setWidget, keeping the content see-through over the layers under it.
  void set_content(QWidget* content);
  // A strip that scrolls sideways is as high as its content now is, and its scroll bar while
  // it shows: a crowded column would otherwise squeeze it to a sliver, since it cannot scroll
  // up and down, and QScrollArea's own hint keeps the content's first size.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  // Laid over the lower layers of a stack, it lets them show through where it holds nothing,
  // as a layer of boxes does: a dialog's backdrop and the screen under it.
  void showEvent(QShowEvent* e) override;
  // A wheel turned up and down over a strip that scrolls sideways scrolls it sideways while it
  // can go that way; at its end the wheel goes on to what the strip sits in.
  void wheelEvent(QWheelEvent* e) override;

 private:
  int sideways_height() const;
  // A scroller that scrolls up and down gives its content the height the content asks for at
  // the viewport's width, or the viewport's when that is more: QScrollArea's own would squeeze
  // the content to its least height, and a text that can give up lines to one.
  void fit_content();
  void fill_background();
  bool vertical_;
  bool fill_view_ = false;
  bool fitting_ = false;
  bool refit_ = false;
};

}  // namespace ui::qt
