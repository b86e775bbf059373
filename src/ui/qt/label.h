#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>

namespace ui::qt {

// Text on one line while it fits, wrapped at word boundaries when the room is narrower.
// An eliding label also breaks a word too wide for a line, and takes any height from one line
// to all of them: it is not measured for its width, so that a layout short of room can shrink it.
class Label : public QLabel {
 public:
  Label();
  void set_elide(bool on);
  // What stays whole at the end of a text cut short.
  void set_kept_end(QString end);
  // Texts the label is never narrower than ("0" for any digit); none when empty.
  void set_fits(QStringList texts);
  // The width the widest of them takes, margins included; 0 without any.
  int fit_width() const;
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
  QStringList fits_;
  mutable int fit_width_ = -1;  // measured for the current font; -1 until then
  bool elide_ = false;
  QString kept_end_;
};

}  // namespace ui::qt
