#pragma once

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>

#include "app/state.h"
#include "app/windows/windows.h"
#include "application.h"
#include "main_program/main_program.h"
#include "qt_driving.h"
#include "ui/qt/lazy_rows.h"

// The whole main window as a user sees it: where its parts lie, what is clipped, and what a
// scroll bar can bring into view.
namespace window_layout {

// Where every widget of the window lies and whether it shows.
inline std::vector<std::pair<QRect, bool>> placements(QWidget* window) {
  std::vector<std::pair<QRect, bool>> out;
  for (QWidget* w : window->findChildren<QWidget*>())
    out.emplace_back(QRect(w->mapTo(window, QPoint(0, 0)), w->size()), w->isVisible());
  return out;
}

// Runs the event loop until a few rounds in a row move nothing in the window: the layouts a
// resize sets off take longer than any fixed wait on a loaded machine.
inline void pump_until_settled(QWidget* window, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::vector<std::pair<QRect, bool>> before = placements(window);
  for (int still = 0; still < 3 && std::chrono::steady_clock::now() < deadline;) {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    std::vector<std::pair<QRect, bool>> now = placements(window);
    still = now == before ? still + 1 : 0;
    before = std::move(now);
  }
}

// The main window on `app` at `size`, laid out and painted. With a window manager the size
// arrives some time after the window shows.
struct Opened {
  Opened(const App& app, QSize size) : program((application(), app)) {
    program.show(window_settings(size.width(), size.height()));
    main = program.runtime().window(app.main_window);
    qt_driving::pump_until([&] { return main && main->isVisible() && main->size() == size; },
                           std::chrono::seconds(5));
    qt_driving::pump_until([] { return false; }, std::chrono::milliseconds(150));
    if (main) pump_until_settled(main, std::chrono::seconds(10));
  }
  ~Opened() {
    if (main) main->close();
  }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;

  MainProgram program;
  QPointer<QWidget> main;
};

inline QRect in_window(const QWidget* w) {
  return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// The scroll areas around `w`, innermost first.
inline std::vector<QScrollArea*> scrollers_around(const QWidget* w) {
  std::vector<QScrollArea*> out;
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p))
      if (area->viewport()->isAncestorOf(w)) out.push_back(area);
  return out;
}

// The part of `w` a user sees now: clipped by every scroll area around it and by the window.
inline QRect seen(const QWidget* w) {
  QRect r = in_window(w);
  for (QScrollArea* area : scrollers_around(w)) r &= in_window(area->viewport());
  return r & w->window()->rect();
}

inline bool seen_whole(const QWidget* w) {
  return w->isVisible() && seen(w) == in_window(w);
}

// Moves a bar that shows so that [from, from + length) of its area's content is in view.
inline void bring_along(QScrollBar* bar, int from, int length, int view) {
  if (!bar->isVisible()) return;
  if (from < bar->value())
    bar->setValue(from);
  else if (from + length > bar->value() + view)
    bar->setValue(std::min(from, from + length - view));
}

// Whether scroll bars that show can bring all of `w` into view; the bars are put back after.
// A lazy list reaches every row through its own bar, so a control in one needs only the list
// itself to be reachable.
inline bool reachable(QWidget* w) {
  QWidget* target = w;
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<ui::qt::LazyRows*>(p)) target = p;
  std::vector<std::pair<QScrollBar*, int>> saved;
  for (QScrollArea* area : scrollers_around(target)) {
    if (!area->widget()) continue;
    const QRect r(target->mapTo(area->widget(), QPoint(0, 0)), target->size());
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
      saved.emplace_back(bar, bar->value());
    bring_along(area->horizontalScrollBar(), r.x(), r.width(), area->viewport()->width());
    bring_along(area->verticalScrollBar(), r.y(), r.height(), area->viewport()->height());
  }
  const bool whole = seen(target) == in_window(target);
  for (auto it = saved.rbegin(); it != saved.rend(); ++it) it->first->setValue(it->second);
  return whole;
}

// The visible controls and texts under `root`: buttons, inputs, pick lists and labels.
inline std::vector<QWidget*> controls(QWidget* root) {
  std::vector<QWidget*> out;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    auto* label = qobject_cast<QLabel*>(w);
    const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                         qobject_cast<QComboBox*>(w) ||
                         (label && (!label->text().isEmpty() || !label->pixmap().isNull()));
    // A pick list's own line edit and a scroll bar's buttons are part of their widget.
    if (control && w->isVisible() && !qobject_cast<QComboBox*>(w->parentWidget())) out.push_back(w);
  }
  return out;
}

// What a control shows, to name it in a failure.
inline std::string named(QWidget* w) {
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    if (!b->text().isEmpty()) return "button " + b->text().toStdString();
    if (auto* l = b->findChild<QLabel*>()) return "button " + l->text().toStdString();
    return "button";
  }
  if (auto* e = qobject_cast<QLineEdit*>(w))
    return "input " + (e->text().isEmpty() ? e->placeholderText() : e->text()).toStdString();
  if (auto* c = qobject_cast<QComboBox*>(w)) return "pick list " + c->currentText().toStdString();
  if (auto* l = qobject_cast<QLabel*>(w)) return "text " + l->text().toStdString();
  return w->metaObject()->className();
}

// Every control and text of the bar and of the screen's top layer is in the window or can be
// brought into view by the scroll bars that show.
inline void expect_every_control_reachable(QWidget* bar, QWidget* top_layer,
                                           const std::string& where) {
  std::vector<QWidget*> checked = controls(bar);
  for (QWidget* w : controls(top_layer)) checked.push_back(w);
  for (QWidget* w : checked)
    EXPECT_TRUE(reachable(w)) << where << ": " << named(w) << " at " << in_window(w).x() << ","
                              << in_window(w).y() << " " << w->width() << "×" << w->height()
                              << " cannot be brought into view";
}

// The navigation bar: the sideways scroller that holds "Sign out".
inline QScrollArea* navigation_bar(QWidget* window) {
  QPushButton* sign_out = qt_driving::button(window, "Sign out");
  if (!sign_out) return nullptr;
  std::vector<QScrollArea*> around = scrollers_around(sign_out);
  return around.empty() ? nullptr : around.back();
}

// The layers of the screen under the bar: the screen itself first, a dialog over it last.
inline std::vector<QWidget*> screen_layers(QWidget* window) {
  QScrollArea* bar = navigation_bar(window);
  if (!bar || !bar->parentWidget()) return {};
  QWidget* screen = nullptr;
  for (QWidget* w : bar->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != bar && !w->isHidden()) screen = w;
  if (!screen) return {};
  auto* stack = qobject_cast<QStackedLayout*>(screen->layout());
  if (!stack) return {screen};
  std::vector<QWidget*> layers;
  for (int i = 0; i < stack->count(); ++i) layers.push_back(stack->widget(i));
  return layers;
}

// The top of the highest text or control of `layer` that shows, in the window's coordinates.
inline std::optional<int> first_element_top(QWidget* layer) {
  std::optional<int> top;
  for (QWidget* w : layer->findChildren<QWidget*>()) {
    const bool element = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                         qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w);
    if (!element || !w->isVisible() || seen(w).isEmpty()) continue;
    const int y = in_window(w).top();
    if (!top || y < *top) top = y;
  }
  return top;
}

}  // namespace window_layout
