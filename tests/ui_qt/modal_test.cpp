#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include "application.h"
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

}  // namespace
