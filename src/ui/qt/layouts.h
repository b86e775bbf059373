#pragma once

#include <array>
#include <cstddef>

#include <QBoxLayout>

namespace ui::qt {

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

}  // namespace ui::qt
