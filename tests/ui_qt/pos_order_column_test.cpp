#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "../e2e/signed_in.h"
#include "app/message.h"
#include "app/windows/windows.h"
#include "application.h"
#include "main_window.h"
#include "screens/view.h"
#include "ui/qt/label.h"
#include "ui/qt/program.h"

namespace {

QScrollArea* scroller_around(QWidget* w) {
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p)) return area;
  return nullptr;
}

template <class W>
W* shown(QWidget* window, const QString& text) {
  for (W* w : window->findChildren<W*>()) {
    if (!w->isVisible()) continue;
    if constexpr (std::is_same_v<W, QPushButton>) {
      for (QLabel* l : w->template findChildren<QLabel*>())
        if (l->text() == text) return w;
      // A button's own text doubles "&", which would otherwise mark a shortcut key.
      if (w->text() == QString(text).replace('&', "&&")) return w;
    }
    if (w->text() == text) return w;
  }
  return nullptr;
}

QRect in_window(QWidget* w, QWidget* window) {
  return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// The crowded register: six cart lines, the saved order among four in the strip. In the main
// window the cart scrolls its lines alone, and every order button shows without scrolling.
TEST(PosOrderColumn, TheCartScrollsAloneAndEveryOrderButtonShowsInTheMainWindow) {
  MainWindow main(crowded_register());
  QWidget* window = main.window();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->size(), QSize(kMainWindowWidth, kMainWindowHeight));

  QScrollArea* cart = scroller_around(shown<QLabel>(window, "Cart dish 1"));
  ASSERT_NE(cart, nullptr);
  EXPECT_GT(cart->verticalScrollBar()->maximum(), 0) << "six lines scroll in the cart";
  // The register scrolls as a whole only in a window lower than it needs.
  QScrollArea* page = scroller_around(cart);
  EXPECT_TRUE(!page || page->verticalScrollBar()->maximum() == 0)
      << "the order column scrolls as a whole";
  for (const char* text :
       {"Pay & close order", "Hold order", "Send to kitchen", "Split bill", "Void order"}) {
    QPushButton* b = shown<QPushButton>(window, text);
    ASSERT_NE(b, nullptr) << text;
    EXPECT_FALSE(cart->isAncestorOf(b)) << text;
    EXPECT_TRUE(window->rect().contains(in_window(b, window))) << text;
  }
}

// A cart line's modifiers read whole on a line of their own under its buttons, however long the
// cashier typed them, in both languages.
TEST(PosOrderColumn, ALinesModifiersWrapUnderItsButtonsAcrossTheLine) {
  std::string modifiers;
  while (modifiers.size() < 300) modifiers += "no onion, extra spicy, sauce on the side, ";
  modifiers.resize(300);
  modifiers += "ໃສ່ນ້ຳປາແຍກຕ່າງຫາກບໍ່ຕ້ອງໃສ່ຜັກບົ່ວ";  // no spaces to break at
  struct Case {
    Language language;
    QString remove, modify;
  };
  for (const Case& c :
       {Case{Language::English, "Remove", "Modify"}, Case{Language::Lao, "ເອົາອອກ", "ແກ້ໄຂ"}}) {
    App app = crowded_register(c.language);
    app.cart = {sample_line(1, "Cart dish 1", modifiers)};
    app.active_order_id.reset();
    MainWindow main(std::move(app));
    QWidget* window = main.window();
    const QString text = QString::fromStdString("↳ " + modifiers);
    auto* label = dynamic_cast<ui::qt::Label*>(shown<QLabel>(window, text));
    ASSERT_NE(label, nullptr);
    QPushButton* less = shown<QPushButton>(window, "−");
    QPushButton* remove = shown<QPushButton>(window, c.remove);
    QPushButton* modify = shown<QPushButton>(window, c.modify);
    ASSERT_TRUE(less && remove && modify);
    const QRect words = in_window(label, window);
    EXPECT_GE(words.top(), in_window(remove, window).bottom()) << "under the buttons";
    EXPECT_LE(words.left(), in_window(less, window).left()) << "from the line's start";
    EXPECT_GE(words.right(), in_window(modify, window).right()) << "to the line's end";
    QString shown_text = label->shown_lines().join("");
    shown_text.remove(' ');
    EXPECT_EQ(shown_text.toStdString(), QString(text).remove(' ').toStdString())
        << "every word of it";
  }
}

}  // namespace
