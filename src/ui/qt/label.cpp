#include "ui/qt/label.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace ui::qt {

namespace {
// `rest` cut short with "…" to `width`, keeping `kept_end` whole when `rest` ends with it and
// there is room for it.
QString elided(const QString& rest, const QFontMetrics& fm, int width, const QString& kept_end) {
  const int end_width = fm.horizontalAdvance(kept_end);
  if (kept_end.isEmpty() || !rest.endsWith(kept_end) || fm.horizontalAdvance(rest) <= width ||
      end_width >= width)
    return fm.elidedText(rest, Qt::ElideRight, width);
  const QString head = rest.left(rest.size() - kept_end.size());
  return fm.elidedText(head, Qt::ElideRight, width - end_width) + kept_end;
}

// `text` broken into lines of at most `width`, at word boundaries where it can be; the last of
// `max_lines` takes the rest of the text, cut short with "…" when it is wider.
QStringList broken_lines(const QString& text, const QFont& font, int width, bool wrap,
                         qsizetype max_lines, const QString& kept_end = {}) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (lines.size() + 1 >= max_lines) {
      lines.push_back(
          elided(text.mid(line.textStart()).trimmed(), QFontMetrics(font), width, kept_end));
      break;
    }
    lines.push_back(text.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  return lines;
}

constexpr qsizetype kAllLines = std::numeric_limits<qsizetype>::max();

int lines_height(const QFontMetrics& fm, qsizetype lines) {
  return lines > 0 ? int(lines - 1) * fm.lineSpacing() + fm.height() : 0;
}
}  // namespace

Label::Label() {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
}

void Label::set_elide(bool on) {
  if (on == elide_) return;
  elide_ = on;
  sizes_.known = false;
  updateGeometry();
  update();
}

void Label::set_fits(QStringList texts) {
  if (texts == fits_) return;
  fits_ = std::move(texts);
  fit_width_ = -1;
  updateGeometry();
}

int Label::fit_width() const {
  if (fits_.isEmpty()) return 0;
  if (fit_width_ >= 0) return fit_width_;
  // In fractions of a pixel: a width rounded down cuts the text it was measured for by "…".
  const QFontMetricsF fm(font());
  // A "0" stands for any digit: give each the widest digit's advance.
  qreal widest_digit = 0;
  for (char d = '0'; d <= '9'; ++d)
    widest_digit = std::max(widest_digit, fm.horizontalAdvance(QChar(d)));
  const qreal extra_per_zero = widest_digit - fm.horizontalAdvance(QChar('0'));
  qreal widest = 0;
  for (const QString& t : fits_)
    widest = std::max(widest, fm.horizontalAdvance(t) + qreal(t.count('0')) * extra_per_zero);
  fit_width_ = int(std::ceil(widest)) + margins_size().width();
  return fit_width_;
}

void Label::set_kept_end(QString end) {
  if (end == kept_end_) return;
  kept_end_ = std::move(end);
  update();
}

bool Label::hasHeightForWidth() const {
  return !elide_ && QLabel::hasHeightForWidth();
}

QRect Label::text_rect() const {
  return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

QStringList Label::shown_lines() const {
  if (!elide_) return {text()};
  const QRect room = text_rect();
  const QFontMetrics fm = fontMetrics();
  const qsizetype fit =
      std::max(1, (room.height() - fm.height()) / std::max(1, fm.lineSpacing()) + 1);
  return broken_lines(text(), font(), room.width(), wordWrap(), fit, kept_end_);
}

void Label::paintEvent(QPaintEvent* e) {
  if (!elide_) {
    QLabel::paintEvent(e);
    return;
  }
  const QStringList lines = shown_lines();
  const QFontMetrics fm = fontMetrics();
  const QRect room = text_rect();
  const Qt::Alignment a = alignment();
  int y = room.top();
  if (a & Qt::AlignBottom) y = room.bottom() + 1 - lines_height(fm, lines.size());
  if (a & Qt::AlignVCenter) y += (room.height() - lines_height(fm, lines.size())) / 2;
  QPainter p(this);
  for (const QString& line : lines) {
    style()->drawItemText(&p, QRect(room.left(), y, room.width(), fm.height()),
                          int(a & Qt::AlignHorizontal_Mask) | Qt::AlignTop, palette(), isEnabled(),
                          line, foregroundRole());
    y += fm.lineSpacing();
  }
}

QSize Label::margins_size() const {
  const QMargins m = contentsMargins();
  return {m.left() + m.right() + 2 * margin(), m.top() + m.bottom() + 2 * margin()};
}

QSize Label::minimumSizeHint() const {
  QSize least;
  if (!elide_) {
    least = QLabel::minimumSizeHint();
  } else {
    const QFontMetrics fm = fontMetrics();
    least = QSize(fm.horizontalAdvance(QChar(0x2026)), fm.height()) + margins_size();
  }
  least.setWidth(std::max(least.width(), fit_width()));
  return least;
}

Label::Sizes& Label::sizes() const {
  if (sizes_.known && sizes_.wrap == wordWrap() && sizes_.text == text()) return sizes_;
  const QSize extra = margins_size();
  sizes_ = Sizes{};
  sizes_.known = true;
  sizes_.text = text();
  sizes_.wrap = wordWrap();
  sizes_.line = fontMetrics().size(0, sizes_.text) + extra;
  return sizes_;
}

QSize Label::sizeHint() const {
  // QLabel's own hint for wrapping text guesses a narrow width: ask for the whole line, and
  // for the wrapped height once the label has been given less.
  QSize line = sizes().line;
  line.setWidth(std::max(line.width(), fit_width()));
  if (width() > 0 && width() < line.width()) line.setHeight(heightForWidth(width()));
  told_height_ = line.height();
  return line;
}

int Label::heightForWidth(int w) const {
  Sizes& s = sizes();
  for (int i = 0; i < 2; ++i)
    if (s.widths[i] == w) return s.heights[i];
  int h = 0;
  if (elide_) {
    const QSize extra = margins_size();
    const QStringList lines =
        broken_lines(text(), font(), w - extra.width(), wordWrap(), kAllLines);
    h = lines_height(fontMetrics(), lines.size()) + extra.height();
  } else {
    h = QLabel::heightForWidth(w);
  }
  s.widths[s.next] = w;
  s.heights[s.next] = h;
  s.next = 1 - s.next;
  return h;
}

void Label::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange ||
      e->type() == QEvent::ContentsRectChange) {
    sizes_.known = false;
    fit_width_ = -1;
  }
  QLabel::changeEvent(e);
}

void Label::resizeEvent(QResizeEvent* e) {
  // The layout sized the label for the height it was last told, perhaps for a new text at the
  // old width; at the new width it may want another.
  const int told = told_height_;
  QLabel::resizeEvent(e);
  if (sizeHint().height() != told) updateGeometry();
}

}  // namespace ui::qt
