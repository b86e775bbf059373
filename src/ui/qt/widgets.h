#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

#include "ui/node.h"

// The live widgets behind the element kinds. Controls keep the node they were last patched
// with, so that a signal connected once at creation always sends the current message.
namespace ui::qt {

using Sink = std::function<void(ErasedMessage)>;

// Scrolls every scroll area around `w` so that all of it, with a little room, is in view.
void bring_into_view(QWidget* w);

// A box layout that remembers its height for the last few widths. The layouts and the scroll
// area above ask for two or three widths in turn while QBoxLayout keeps one, so each ask
// would measure the whole subtree again, and a long list over and over.
class BoxLayout : public QBoxLayout {
 public:
  BoxLayout(QBoxLayout::Direction d, QWidget* parent) : QBoxLayout(d, parent) {}
  int heightForWidth(int w) const override;
  int minimumHeightForWidth(int w) const override;
  void invalidate() override;

 private:
  struct Heights {
    int width = -1, height = 0, minimum = 0;
  };
  const Heights& heights(int w) const;
  mutable std::array<Heights, 3> cache_;
  mutable std::size_t next_ = 0;
  mutable bool measuring_ = false;
};

// A row that goes on to further lines when its children's least widths do not fit one: each
// line takes as many as fit, gives them the width left toward their wanted widths, and is as
// high as its highest child.
class FlowLayout : public QBoxLayout {
 public:
  explicit FlowLayout(QWidget* parent) : QBoxLayout(QBoxLayout::LeftToRight, parent) {}
  void setGeometry(const QRect& r) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override;
  int minimumHeightForWidth(int w) const override { return heightForWidth(w); }
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

 private:
  // Lays the children out in `r` when `place`, and returns the height they take.
  int arrange(const QRect& r, bool place) const;
};

// Column, row, container, opaque layer, mouse area and stack: a widget that holds a layout.
class Box : public QWidget {
 public:
  Box(Kind kind, const Sink* sink);
  Kind kind() const { return kind_; }
  void set_style(ContainerStyle s);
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

// Text on one line while it fits, wrapped at word boundaries when the room is narrower.
// An eliding label also breaks a word too wide for a line, and takes any height from one line
// to all of them: it is not measured for its width, so that a layout short of room can shrink it.
class Label : public QLabel {
 public:
  Label();
  void set_elide(bool on);
  // The lines as drawn while eliding; the whole text otherwise.
  QStringList shown_lines() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  int heightForWidth(int w) const override;
  bool hasHeightForWidth() const override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  // Shaping the text is most of what laying out a long list costs, and the layouts ask again
  // and again; the sizes hold while the text, the wrap and the font do.
  struct Sizes {
    bool known = false;
    QString text;
    bool wrap = false;
    QSize line;
    int widths[2] = {-1, -1}, heights[2] = {0, 0};
    int next = 0;
  };
  Sizes& sizes() const;
  QRect text_rect() const;
  QSize margins_size() const;
  mutable Sizes sizes_;
  mutable int told_height_ = -1;  // the height sizeHint() last gave
  bool elide_ = false;
};

class Button : public QPushButton {
 public:
  Button(const Sink* sink);
  void set_node(NodePtr n) { node_ = std::move(n); }
  void set_padding(Padding p);
  bool label_mode() const { return layout() == nullptr; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  NodePtr node_;
  Padding padding_;
};

class LineEdit : public QLineEdit {
 public:
  LineEdit(const Sink* sink);
  void set_node(NodePtr n) { node_ = std::move(n); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  NodePtr node_;
  const Sink* sink_;
};

// A pick list changes only when it is opened and an option chosen, or by the keys while it has
// the focus: a wheel over it scrolls what it sits in, as over any other control.
class PickList : public QComboBox {
 public:
  PickList(const Sink* sink);
  void set_node(NodePtr n) { node_ = std::move(n); }
  // Room around the chosen option's text, as around an input's.
  void set_padding(Padding p);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  NodePtr node_;
  Padding padding_;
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
  // A strip that scrolls sideways is as high as its content now is, and its scroll bar while
  // it shows: a crowded column would otherwise squeeze it to a sliver, since it cannot scroll
  // up and down, and QScrollArea's own hint keeps the content's first size.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  // A wheel turned up and down over a strip that scrolls sideways scrolls it sideways while it
  // can go that way; at its end the wheel goes on to what the strip sits in.
  void wheelEvent(QWheelEvent* e) override;

 private:
  int sideways_height() const;
  // A scroller that scrolls up and down gives its content the height the content asks for at
  // the viewport's width, or the viewport's when that is more: QScrollArea's own would squeeze
  // the content to its least height, and a text that can give up lines to one.
  void fit_content();
  bool vertical_;
  bool fitting_ = false;
  bool refit_ = false;
};

}  // namespace ui::qt
