#include "ui/qt/layouts.h"

#include <algorithm>
#include <vector>

namespace ui::qt {

const BoxLayout::Heights& BoxLayout::heights(int w) const {
  for (const Heights& h : cache_)
    if (h.width == w) return h;
  // The base's minimum asks this layout's height again: let it reach the base.
  measuring_ = true;
  Heights fresh{w, QBoxLayout::heightForWidth(w), QBoxLayout::minimumHeightForWidth(w)};
  measuring_ = false;
  Heights& slot = cache_[next_];
  next_ = (next_ + 1) % cache_.size();
  slot = fresh;
  return slot;
}

int BoxLayout::heightForWidth(int w) const {
  return measuring_ ? QBoxLayout::heightForWidth(w) : heights(w).height;
}

int BoxLayout::minimumHeightForWidth(int w) const {
  return measuring_ ? QBoxLayout::minimumHeightForWidth(w) : heights(w).minimum;
}

void BoxLayout::invalidate() {
  cache_ = {};
  QBoxLayout::invalidate();
}

namespace {
struct Piece {
  QLayoutItem* item;
  int least, wanted;
  bool grows;
};

int height_at(QLayoutItem* item, int width) {
  const int h = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
  return std::max(h, item->minimumSize().height());
}

// The widths of one line's pieces in `room`: their least, then toward what they want, then what
// is left to those that grow.
std::vector<int> line_widths(const std::vector<Piece>& line, int room) {
  std::vector<int> widths;
  int left = room, short_of = 0, growing = 0;
  for (const Piece& p : line) {
    widths.push_back(p.least);
    left -= p.least;
    short_of += p.wanted - p.least;
    growing += p.grows ? 1 : 0;
  }
  if (left <= 0) return widths;
  const int toward = std::min(left, short_of);
  for (std::size_t i = 0; i < line.size() && short_of > 0; ++i)
    widths[i] += int(qint64(toward) * (line[i].wanted - line[i].least) / short_of);
  left -= toward;
  for (std::size_t i = 0; i < line.size() && growing > 0; ++i)
    if (line[i].grows) widths[i] += left / growing;
  return widths;
}
}  // namespace

int FlowLayout::arrange(const QRect& r, bool place) const {
  const QRect room = r.marginsRemoved(contentsMargins());
  const int gap = spacing();
  std::vector<Piece> pieces;
  for (int i = 0; i < count(); ++i) {
    QLayoutItem* item = itemAt(i);
    if (item->isEmpty()) continue;
    const int least = std::min(item->minimumSize().width(), room.width());
    pieces.push_back({item, least, std::max(least, item->sizeHint().width()),
                      bool(item->expandingDirections() & Qt::Horizontal)});
  }
  int y = room.top();
  for (std::size_t first = 0; first < pieces.size();) {
    std::size_t end = first + 1;
    int used = pieces[first].least;
    while (end < pieces.size() && used + gap + pieces[end].least <= room.width())
      used += gap + pieces[end++].least;
    const std::vector<Piece> line(pieces.begin() + long(first), pieces.begin() + long(end));
    const std::vector<int> widths = line_widths(line, room.width() - gap * int(line.size() - 1));
    int line_height = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
      line_height = std::max(line_height, height_at(line[i].item, widths[i]));
    if (place) {
      int x = room.left();
      for (std::size_t i = 0; i < line.size(); ++i) {
        QLayoutItem* item = line[i].item;
        const Qt::Alignment v = item->alignment() & Qt::AlignVertical_Mask;
        const int h = v ? std::min(line_height, height_at(item, widths[i])) : line_height;
        const int top = v & Qt::AlignBottom    ? y + line_height - h
                        : v & Qt::AlignVCenter ? y + (line_height - h) / 2
                                               : y;
        item->setGeometry(QRect(x, top, widths[i], h));
        x += widths[i] + gap;
      }
    }
    y += line_height + gap;
    first = end;
  }
  const QMargins m = contentsMargins();
  return (pieces.empty() ? 0 : y - gap - room.top()) + m.top() + m.bottom();
}

void FlowLayout::setGeometry(const QRect& r) {
  QLayout::setGeometry(r);
  arrange(r, true);
}

int FlowLayout::heightForWidth(int w) const {
  return arrange(QRect(0, 0, w, 0), false);
}

QSize FlowLayout::sizeHint() const {
  int width = 0, height = 0, shown = 0;
  for (int i = 0; i < count(); ++i) {
    QLayoutItem* item = itemAt(i);
    if (item->isEmpty()) continue;
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
    ++shown;
  }
  const QMargins m = contentsMargins();
  return {width + spacing() * std::max(0, shown - 1) + m.left() + m.right(),
          height + m.top() + m.bottom()};
}

QSize FlowLayout::minimumSize() const {
  QSize least;
  for (int i = 0; i < count(); ++i)
    if (!itemAt(i)->isEmpty()) least = least.expandedTo(itemAt(i)->minimumSize());
  const QMargins m = contentsMargins();
  return least + QSize(m.left() + m.right(), m.top() + m.bottom());
}

}  // namespace ui::qt
