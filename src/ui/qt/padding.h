#pragma once

#include <QMargins>
#include <QSize>

#include "ui/node.h"

namespace ui::qt {

// Qt lays out whole pixels: a padding's sides are cut to them.
inline QMargins margins_of(Padding p) {
  return QMargins(int(p.left), int(p.top), int(p.right), int(p.bottom));
}

// The room a padding takes across and down.
inline QSize padding_size(Padding p) {
  return QSize(int(p.left + p.right), int(p.top + p.bottom));
}

}  // namespace ui::qt
