#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "app/message.h"
#include "application.h"
#include "events.h"
#include "screens/common/widgets.h"
#include "ui/qt/program.h"
#include "ui/ui.h"

namespace {

struct Cancel {};
struct Confirm {};
struct Under {};
using Msg = std::variant<Cancel, Confirm, Under>;
struct State {
  std::vector<Msg> seen;
};

// The dialog overlay the screens use: the screen, a backdrop that cancels, the dialog on an
// opaque layer.
ui::Element<Msg> modal_view(const State&, ui::WindowId) {
  auto screen = ui::column<Msg>({ui::button<Msg>("Under").on_press(Under{}).id("under")})
                    .width(ui::Fill)
                    .height(ui::Fill);
  auto backdrop =
      ui::mouse_area<Msg>(ui::container<Msg>(ui::space().width(ui::Fill).height(ui::Fill))
                              .style(ui::ContainerStyle::Backdrop))
          .on_press(Cancel{});
  auto dialog = ui::container<Msg>(
                    ui::column<Msg>({ui::text("Pay & close order").id("title"),
                                     ui::button<Msg>("Fish & chips").on_press(Confirm{}).id("ok")})
                        .spacing(14)
                        .width(300))
                    .padding(24)
                    .style(ui::ContainerStyle::RoundedBox);
  return ui::stack<Msg>(
      {screen, backdrop,
       ui::opaque<Msg>(
           ui::container<Msg>(dialog).width(ui::Fill).height(ui::Fill).center_x().center_y())});
}

// Delivered as the window system would: to the deepest widget under the point.
void click_at(QWidget* window, QPoint at) {
  QWidget* target = window->childAt(at);
  if (!target) target = window;
  QPointF local(target->mapFrom(window, at)), global(window->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(target, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, {}, {});
  QApplication::sendEvent(target, &release);
}

class ModalTest : public ::testing::Test {
 protected:
  ModalTest()
      : program((test_application(), State{}),
                [](State& s, Msg m) {
                  s.seen.push_back(m);
                  return ui::Task<Msg>::none();
                },
                modal_view, [](const State&, ui::WindowId) { return std::string("Modal"); },
                [](const State&) { return ui::Subscription<Msg>::none(); }) {
    program.start(id, ui::WindowSettings{800, 600, {}}, ui::Task<Msg>::none());
    QApplication::processEvents();
  }
  QWidget* window() { return program.runtime().window(id); }
  QPoint center_of(const char* widget_id) {
    QWidget* w = program.runtime().widget_by_id(widget_id);
    return w->mapTo(window(), w->rect().center());
  }
  ui::WindowId id = ui::WindowId::unique();
  ui::qt::Program<State, Msg> program;
};

TEST_F(ModalTest, APressBesideTheDialogReachesTheBackdrop) {
  click_at(window(), QPoint(5, 590));
  ASSERT_EQ(program.state().seen.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<Cancel>(program.state().seen[0]));
}

TEST_F(ModalTest, PressesOnTheDialogStayThereAndTheScreenIsUnreachable) {
  click_at(window(), center_of("title"));
  EXPECT_TRUE(program.state().seen.empty());
  click_at(window(), center_of("ok"));
  ASSERT_EQ(program.state().seen.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<Confirm>(program.state().seen[0]));
  click_at(window(), center_of("under"));
  ASSERT_EQ(program.state().seen.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<Cancel>(program.state().seen[1]));
}

TEST_F(ModalTest, AnAmpersandInALabelIsShownAsWritten) {
  auto* ok = dynamic_cast<QPushButton*>(program.runtime().widget_by_id("ok"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), "Fish && chips");  // Qt's escape for a literal "&"
}

// The screens' own overlay over a screen that fills a short window, holding a dialog of
// `dialog_height`: a title, room, and the confirm button at its foot.
struct Shown {
  std::vector<Message> seen;
  float dialog_height;
};

View covered_screen(const Shown& s, ui::WindowId) {
  View screen = ui::column<Message>({ui::button<Message>("Under")
                                         .on_press(Message::ScreenSelected{Screen::Menu})
                                         .id("under")})
                    .width(ui::Fill)
                    .height(ui::Fill);
  View dialog =
      ui::column<Message>(
          {ui::text("Split bill").id("title"), ui::space().height(s.dialog_height - 90).id("room"),
           ui::button<Message>("Charge split").on_press(Message::SplitChargePressed{}).id("ok")})
          .spacing(14)
          .width(480);
  return modal(std::move(screen), std::move(dialog), Message::SplitDialogCancelled{});
}

struct Fit {
  const char* name;
  float dialog_height;
  bool scrolls;
};

void PrintTo(const Fit& f, std::ostream* os) {
  *os << f.name;
}

class OverlayTest : public ::testing::TestWithParam<Fit> {
 protected:
  OverlayTest()
      : program((test_application(), Shown{{}, GetParam().dialog_height}),
                [](Shown& s, Message m) {
                  s.seen.push_back(std::move(m));
                  return ui::Task<Message>::none();
                },
                covered_screen, [](const Shown&, ui::WindowId) { return std::string("Overlay"); },
                [](const Shown&) { return ui::Subscription<Message>::none(); }) {
    program.start(id, ui::WindowSettings{800, 480, {}}, ui::Task<Message>::none());
    settle();
  }
  QWidget* window() { return program.runtime().window(id); }
  QWidget* widget(const char* widget_id) { return program.runtime().widget_by_id(widget_id); }
  QPoint in_window(QWidget* w, QPoint at) { return w->mapTo(window(), at); }
  bool whole_in_window(QWidget* w) {
    return window()->rect().contains(QRect(in_window(w, QPoint(0, 0)), w->size()));
  }
  QScrollArea* scroller() {
    for (QWidget* p = widget("ok"); p; p = p->parentWidget())
      if (auto* area = qobject_cast<QScrollArea*>(p)) return area;
    return nullptr;
  }
  std::vector<const char*> seen() {
    std::vector<const char*> out;
    for (const Message& m : program.state().seen)
      out.push_back(std::holds_alternative<Message::SplitDialogCancelled>(m) ? "cancel"
                    : std::holds_alternative<Message::SplitChargePressed>(m) ? "charge"
                                                                             : "other");
    return out;
  }
  ui::WindowId id = ui::WindowId::unique();
  ui::qt::Program<Shown, Message> program;
};

// Turned over the title, the wheel brings the dialog's last button into view, when the dialog
// is higher than the window; a press on it then charges.
TEST_P(OverlayTest, TheWheelOverTheDialogBringsItsLastButtonIntoView) {
  QWidget* ok = widget("ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(!whole_in_window(ok), GetParam().scrolls);
  for (int notch = 0; notch < 40 && !whole_in_window(ok); ++notch)
    wheel_once(widget("title"), -120);
  ASSERT_TRUE(whole_in_window(ok));
  click_at(window(), in_window(ok, ok->rect().center()));
  EXPECT_EQ(seen(), std::vector<const char*>{"charge"});
}

// Beside the dialog a press cancels, also when the dialog scrolls; on the dialog, its padding
// and the room between its parts included, a press does nothing.
TEST_P(OverlayTest, OnlyAPressBesideTheDialogCancels) {
  QWidget* room = widget("room");
  ASSERT_NE(room, nullptr);
  click_at(window(), in_window(room, room->rect().center()));
  click_at(window(), in_window(room, QPoint(-12, 0)));
  click_at(window(), in_window(widget("title"), QPoint(0, -10)));
  EXPECT_TRUE(seen().empty());
  click_at(window(), QPoint(5, 240));
  click_at(window(), QPoint(740, 240));
  EXPECT_EQ(seen(), (std::vector<const char*>{"cancel", "cancel"}));
}

INSTANTIATE_TEST_SUITE_P(Overlay, OverlayTest,
                         ::testing::Values(Fit{"fits", 300, false}, Fit{"scrolls", 900, true}),
                         [](const ::testing::TestParamInfo<Fit>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
