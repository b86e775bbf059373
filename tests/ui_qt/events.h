#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <QtTest/qtestspontaneevent.h>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPoint>
#include <QWheelEvent>
#include <QWidget>

// Input, event-loop steps and lookups for tests that drive widgets directly.

// What follows a redraw: replaced widgets deleted, then the posted layouts and shows.
inline void settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

inline void click(QWidget* w, QPoint at) {
  QPointF local(at), global(w->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, {}, {});
  QCoreApplication::sendEvent(w, &release);
}

inline void click(QWidget* w) {
  click(w, w->rect().center());
}

// A turn of the wheel over the middle of `w`, as the window system delivers it: spontaneous, so
// that a widget which leaves it passes it on to the one it sits in. A notch down is -120.
inline void wheel_once(QWidget* w, int dy) {
  const QPointF at = QRectF(w->rect()).center();
  QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&e);
  // sendEvent() would mark it as the program's own again.
  QCoreApplication::instance()->notify(w, &e);
  settle();
}

// A label shown under `in` with exactly this text, if any.
inline QLabel* shown_label(QWidget* in, const QString& text) {
  for (QLabel* l : in->findChildren<QLabel*>())
    if (l->isVisible() && l->text() == text) return l;
  return nullptr;
}

// The texts of the labels shown under `in` that start with `prefix`, top to bottom.
inline std::vector<std::string> shown_texts(QWidget* in, const QString& prefix) {
  std::vector<std::pair<int, std::string>> found;
  for (QLabel* l : in->findChildren<QLabel*>())
    if (l->isVisible() && l->text().startsWith(prefix))
      found.emplace_back(l->mapTo(in, QPoint(0, 0)).y(), l->text().toStdString());
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (auto& [y, text] : found) out.push_back(text);
  return out;
}
