#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "application.h"

// Driving the real widgets of a program running in this process, as a user would.
namespace qt_driving {

// Runs the event loop until `done` holds or the time passes.
inline bool pump_until(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (done()) return true;
  }
  return false;
}

// Scrolls the window's lists down a page at a time, as a user looking for a row does, until
// `found` holds or every list is at its end: long lists make widgets only for the rows in view.
inline bool scroll_down_until(QWidget* window, const std::function<bool()>& found) {
  for (;;) {
    if (pump_until(found, std::chrono::milliseconds(100))) return true;
    bool moved = false;
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
      QScrollBar* bar = area->verticalScrollBar();
      if (!area->isVisible() || bar->value() >= bar->maximum()) continue;
      bar->setValue(bar->value() + bar->pageStep());
      moved = true;
    }
    if (!moved) return pump_until(found);
  }
}

inline QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

// Every widget of that kind under `root`. Qt's findChildren<W> tells kinds apart by their
// Q_OBJECT meta-object: for a kind without one of its own (ui::qt::Box, Label, Button) it would
// hand back every widget of the Qt class it derives from, as if it were one of that kind.
template <class W>
std::vector<W*> widgets_of(const QObject* root) {
  std::vector<W*> found;
  for (QWidget* w : root->findChildren<QWidget*>())
    if (auto* kind = dynamic_cast<W*>(w)) found.push_back(kind);
  return found;
}

// The first widget of that type in the window that is on view and `shows` what is looked for.
template <class W, class Shows>
W* visible_showing(QWidget* window, Shows shows) {
  if (!window) return nullptr;
  for (W* w : window->findChildren<W*>())
    if (w->isVisible() && shows(*w)) return w;
  return nullptr;
}

inline QLabel* label(QWidget* window, const std::string& text) {
  return visible_showing<QLabel>(window, [&](const QLabel& l) { return l.text() == qs(text); });
}

inline QPushButton* button(QWidget* window, const std::string& text) {
  // A button's own text doubles "&" so that it shows instead of marking a shortcut key.
  const QString shown = qs(text).replace('&', "&&");
  return visible_showing<QPushButton>(window, [&](const QPushButton& b) {
    if (b.text() == shown) return true;
    for (QLabel* l : b.findChildren<QLabel*>())
      if (l->text() == qs(text)) return true;
    return false;
  });
}

inline QLineEdit* input(QWidget* window, const std::string& placeholder) {
  return visible_showing<QLineEdit>(
      window, [&](const QLineEdit& e) { return e.placeholderText() == qs(placeholder); });
}

// The input with that placeholder once it shows: a label of the same screen can be on view a
// moment before it on a loaded machine.
inline QLineEdit* shown_input(QWidget* window, const std::string& placeholder) {
  pump_until([&] { return input(window, placeholder) != nullptr; });
  return input(window, placeholder);
}

// The input under a label, for inputs that share one placeholder: both sit in one column.
inline QLineEdit* input_labelled(QWidget* window, const std::string& label_text) {
  QLabel* l = label(window, label_text);
  if (!l || !l->parentWidget()) return nullptr;
  auto inputs = l->parentWidget()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
  return inputs.size() == 1 ? inputs.front() : nullptr;
}

// The button of the card or row that shows `label_text`, such as the "Edit" of one list entry.
inline QPushButton* button_beside(QWidget* window, const std::string& label_text,
                                  const std::string& button_text) {
  QLabel* l = label(window, label_text);
  for (QWidget* w = l ? l->parentWidget() : nullptr; w && w != window; w = w->parentWidget())
    if (QPushButton* b = button(w, button_text)) return b;
  return nullptr;
}

// A press and release in the middle of the button, as the window system delivers them. A button
// only just shown may not be laid out yet; a zero-height one takes no click, so it waits.
inline void click(QPushButton* button) {
  QPointer<QPushButton> guard(button);
  pump_until([&] { return !guard || !guard->rect().isEmpty(); }, std::chrono::seconds(5));
  if (!guard) return;
  QPushButton* b = guard.data();
  QPointF at = QRectF(b->rect()).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, {});
  QApplication::sendEvent(b, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton, {}, {});
  QApplication::sendEvent(b, &release);
}

inline void type(QLineEdit* e, const std::string& text) {
  e->setFocus();
  for (QChar c : qs(text)) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(e, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(e, &release);
    QApplication::processEvents();
  }
}

}  // namespace qt_driving
