#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRawFont>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <QThread>

#include "application.h"
#include "embedded.h"
#include "events.h"
#include "ui/qt/keys.h"
#include "ui/qt/program.h"
#include "ui/ui.h"

namespace {

struct Pressed {};
struct Edited {
  std::string text;
};
struct Submitted {};
struct KeyPressed {
  ui::KeyEvent event;
};
struct Closed {
  ui::WindowId id;
};
struct SetLabel {
  std::string text;
};
struct SetKind {
  int kind;  // 0 text, 1 button, 2 input
};
struct Compute {
  bool throws = false;
};
struct Computed {
  int value;
  bool job_on_main;
  bool delivered_on_main = false;
  std::string error{};  // what the job threw
};
struct Picked {
  std::string option;
};
struct Opened {
  ui::WindowId id;
};
using Msg = std::variant<Pressed, Edited, Submitted, KeyPressed, Closed, SetLabel, SetKind, Compute,
                         Computed, Picked, Opened>;

struct State {
  std::string label = "first";
  std::string input = "ab";
  int second_kind = 0;
  bool enabled = true;
  std::vector<Msg> seen;
  std::optional<Computed> computed;
};

ui::Task<Msg> update(State& s, Msg m) {
  s.seen.push_back(m);
  if (auto* l = std::get_if<SetLabel>(&m)) s.label = l->text;
  if (auto* e = std::get_if<Edited>(&m)) s.input = e->text;
  if (auto* k = std::get_if<SetKind>(&m)) s.second_kind = k->kind;
  if (auto* c = std::get_if<Compute>(&m)) {
    auto main = QCoreApplication::instance()->thread();
    return ui::Task<Msg>::perform(
        [main, throws = c->throws] {
          if (throws) throw std::runtime_error("no disk");
          return QThread::currentThread() == main;
        },
        [](bool job_on_main) {
          return Computed{42, job_on_main};
        },
        [](std::string what) {
          return Computed{0, false, false, std::move(what)};
        });
  }
  if (auto* c = std::get_if<Computed>(&m)) {
    s.computed = *c;
    s.computed->delivered_on_main =
        QThread::currentThread() == QCoreApplication::instance()->thread();
  }
  return ui::Task<Msg>::none();
}

ui::Element<Msg> view(const State& s, ui::WindowId) {
  ui::Element<Msg> second = ui::text("second");
  if (s.second_kind == 1) second = ui::button<Msg>("second");
  if (s.second_kind == 2) second = ui::text_input<Msg>("Second", "");
  return ui::column<Msg>(
             {
                 ui::text(s.label).id("label"),
                 ui::text_input<Msg>("Name", s.input).id("name").on_input([](std::string t) {
                   return Edited{std::move(t)};
                 }),
                 second.id("second"),
                 ui::text_input<Msg>("Password", "").id("pw").secure(true).on_submit(Submitted{}),
                 ui::button<Msg>("Go").id("go").on_press(Pressed{}),
                 ui::button<Msg>("Inert").id("inert"),
                 ui::pick_list<Msg>({"Cash", "Card"}, "Cash",
                                    [](std::string o) { return Picked{o}; })
                     .id("method"),
                 ui::scrollable<Msg>(ui::column<Msg>({ui::space().height(2000)})).id("scroll"),
             })
      .spacing(8)
      .padding(10);
}

ui::Subscription<Msg> subscription(const State&) {
  return ui::Subscription<Msg>::batch({
      ui::on_window_closed<Msg>([](ui::WindowId id) { return Closed{id}; }),
      ui::on_key_press<Msg>([](ui::KeyEvent e) -> std::optional<Msg> { return KeyPressed{e}; }),
  });
}

void press_key(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = {}) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QCoreApplication::sendEvent(w, &release);
}

struct WithApplication {
  WithApplication() { test_application(); }
};

class RuntimeTest : public ::testing::Test, WithApplication {
 protected:
  RuntimeTest() : program(State{}, update, view, title, subscription) {}
  static std::string title(const State& s, ui::WindowId) { return "Main — " + s.label; }

  void SetUp() override {
    program.start(main_id, ui::WindowSettings{640, 480, {}}, ui::Task<Msg>::none());
    window()->activateWindow();
    settle();
  }
  QWidget* window() { return program.runtime().window(main_id); }
  template <class W>
  W* widget(const char* id) {
    return dynamic_cast<W*>(program.runtime().widget_by_id(id));
  }
  template <class T>
  std::vector<T> seen() const {
    std::vector<T> out;
    for (const Msg& m : program.state().seen)
      if (auto* p = std::get_if<T>(&m)) out.push_back(*p);
    return out;
  }
  std::vector<ui::KeyEvent> uncaptured() const {
    std::vector<ui::KeyEvent> out;
    for (const KeyPressed& k : seen<KeyPressed>())
      if (!k.event.captured) out.push_back(k.event);
    return out;
  }

  ui::WindowId main_id = ui::WindowId::unique();
  ui::qt::Program<State, Msg> program;
};

TEST_F(RuntimeTest, WindowHasItsTitleSizeAndDarkFusionLook) {
  ASSERT_NE(window(), nullptr);
  EXPECT_EQ(window()->windowTitle().toStdString(), "Main — first");
  EXPECT_EQ(window()->size(), QSize(640, 480));
  EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
  EXPECT_LT(window()->palette().color(QPalette::Window).lightness(), 100);
  EXPECT_EQ(QApplication::font().pixelSize(), 16);
}

TEST_F(RuntimeTest, ContentWiderThanTheWindowNeitherGrowsItNorKeepsItFromShrinking) {
  program.send(SetLabel{std::string(200, 'W')});  // one word, far wider than the window
  settle();
  ASSERT_GT(widget<QLabel>("label")->minimumSizeHint().width(), 640);
  EXPECT_EQ(window()->size(), QSize(640, 480));
  window()->resize(200, 150);
  settle();
  EXPECT_EQ(window()->size(), QSize(200, 150));
  program.send(SetLabel{std::string(400, 'W')});
  settle();
  EXPECT_EQ(window()->size(), QSize(200, 150));
  EXPECT_EQ(window()->minimumSize(), QSize(0, 0));
  // What does not fit is clipped at the window's edge, not squeezed.
  settle();
  QLabel* label = widget<QLabel>("label");
  EXPECT_GE(label->width(), label->minimumSizeHint().width());
  EXPECT_EQ(label->mapTo(window(), QPoint(0, 0)).x(), 10);
}

TEST_F(RuntimeTest, ClickOnAButtonDeliversItsMessage) {
  click(widget<QPushButton>("go"));
  EXPECT_EQ(seen<Pressed>().size(), 1u);
}

TEST_F(RuntimeTest, AButtonWithoutPressMessageIsDisabled) {
  EXPECT_FALSE(widget<QPushButton>("inert")->isEnabled());
  EXPECT_TRUE(widget<QPushButton>("go")->isEnabled());
}

TEST_F(RuntimeTest, TypingDeliversTheWholeNewText) {
  auto* input = widget<QLineEdit>("name");
  input->setFocus();
  input->setCursorPosition(2);
  press_key(input, Qt::Key_C, "c");
  ASSERT_EQ(seen<Edited>().size(), 1u);
  EXPECT_EQ(seen<Edited>()[0].text, "abc");
  EXPECT_EQ(input->text(), "abc");
  // The press was the input's own: captured, so no uncaptured event.
  EXPECT_TRUE(uncaptured().empty());
  ASSERT_FALSE(seen<KeyPressed>().empty());
  EXPECT_TRUE(seen<KeyPressed>().back().event.captured);
}

TEST_F(RuntimeTest, ALabelChangeKeepsTheFocusedInputAndItsCursor) {
  auto* input = widget<QLineEdit>("name");
  input->setFocus();
  input->setCursorPosition(1);
  ASSERT_TRUE(input->hasFocus());
  program.send(SetLabel{"second"});
  settle();
  EXPECT_EQ(widget<QLabel>("label")->text().toStdString(), "second");
  EXPECT_EQ(window()->windowTitle().toStdString(), "Main — second");
  EXPECT_EQ(widget<QLineEdit>("name"), input);
  EXPECT_TRUE(input->hasFocus());
  EXPECT_EQ(input->cursorPosition(), 1);
}

TEST_F(RuntimeTest, StateRewritingTheTextKeepsTheCursor) {
  auto* input = widget<QLineEdit>("name");
  input->setFocus();
  input->setCursorPosition(1);
  program.send(Edited{"xyz"});
  EXPECT_EQ(input->text(), "xyz");
  EXPECT_EQ(input->cursorPosition(), 1);
}

TEST_F(RuntimeTest, AKindChangeReplacesTheWidget) {
  QPointer<QWidget> before = program.runtime().widget_by_id("second");
  ASSERT_NE(dynamic_cast<QLabel*>(before.data()), nullptr);
  QPointer<QWidget> input = widget<QLineEdit>("name");
  program.send(SetKind{1});
  settle();
  EXPECT_TRUE(before.isNull());
  EXPECT_NE(widget<QPushButton>("second"), nullptr);
  EXPECT_EQ(widget<QLineEdit>("name"), input.data());
}

TEST_F(RuntimeTest, AnInputMadeByARedrawTakesItsPlaceInTheFocusChain) {
  program.send(SetKind{2});
  settle();
  auto* second = widget<QLineEdit>("second");
  ASSERT_NE(second, nullptr);
  widget<QLineEdit>("name")->setFocus();
  program.runtime().run(ui::focus_next<Msg>().operations());
  EXPECT_TRUE(second->hasFocus());
  program.runtime().run(ui::focus_next<Msg>().operations());
  EXPECT_TRUE(widget<QLineEdit>("pw")->hasFocus());
}

TEST_F(RuntimeTest, ScrollPositionSurvivesARedraw) {
  auto* scroll = widget<QScrollArea>("scroll");
  ASSERT_NE(scroll, nullptr);
  scroll->verticalScrollBar()->setValue(100);
  int at = scroll->verticalScrollBar()->value();
  ASSERT_GT(at, 0);
  program.send(SetLabel{"again"});
  settle();
  EXPECT_EQ(widget<QScrollArea>("scroll"), scroll);
  EXPECT_EQ(scroll->verticalScrollBar()->value(), at);
}

TEST_F(RuntimeTest, EnterWithoutSubmitAndPlusOnAButtonArriveUncaptured) {
  auto* input = widget<QLineEdit>("name");
  input->setFocus();
  press_key(input, Qt::Key_Return, "\r");
  auto* go = widget<QPushButton>("go");
  go->setFocus();
  press_key(go, Qt::Key_Plus, "+");
  ASSERT_EQ(uncaptured().size(), 2u);
  EXPECT_EQ(uncaptured()[0].key, ui::Key::Enter);
  EXPECT_EQ(uncaptured()[0].window, main_id);
  EXPECT_EQ(uncaptured()[1].key, ui::Key::Character);
  EXPECT_EQ(uncaptured()[1].text, "+");
  EXPECT_EQ(uncaptured()[1].window, main_id);
  EXPECT_TRUE(seen<Pressed>().empty());
}

TEST_F(RuntimeTest, EnterWithASubmitMessageSubmitsAndIsCaptured) {
  auto* pw = widget<QLineEdit>("pw");
  EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
  pw->setFocus();
  press_key(pw, Qt::Key_Return, "\r");
  EXPECT_EQ(seen<Submitted>().size(), 1u);
  EXPECT_TRUE(uncaptured().empty());
}

TEST_F(RuntimeTest, TabAndControlFArriveAsKeysAndFocusOperationsMoveTheFocus) {
  auto* name = widget<QLineEdit>("name");
  name->setFocus();
  press_key(name, Qt::Key_Tab, "\t");
  press_key(name, Qt::Key_F, QString(QChar(6)), Qt::ControlModifier);
  ASSERT_EQ(uncaptured().size(), 2u);
  EXPECT_EQ(uncaptured()[0].key, ui::Key::Tab);
  EXPECT_EQ(uncaptured()[1].text, "f");
  EXPECT_TRUE(uncaptured()[1].modifiers.command());
  EXPECT_TRUE(name->hasFocus());  // Tab itself moved nothing

  program.runtime().run(ui::focus_next<Msg>().operations());
  EXPECT_TRUE(widget<QLineEdit>("pw")->hasFocus());
  program.runtime().run(ui::focus_previous<Msg>().operations());
  EXPECT_TRUE(name->hasFocus());
  program.runtime().run(ui::focus<Msg>("pw").operations());
  EXPECT_TRUE(widget<QLineEdit>("pw")->hasFocus());
}

TEST_F(RuntimeTest, PickListChoiceSendsTheOption) {
  auto* list = widget<QComboBox>("method");
  EXPECT_EQ(list->currentText(), "Cash");
  emit list->activated(1);
  ASSERT_EQ(seen<Picked>().size(), 1u);
  EXPECT_EQ(seen<Picked>()[0].option, "Card");
}

TEST_F(RuntimeTest, AClosedWindowYieldsItsEvent) {
  auto [id, task] = ui::open_window<Msg>(ui::WindowSettings{300, 200, {}});
  program.runtime().run(task.operations());
  ASSERT_NE(program.runtime().window(id), nullptr);
  program.runtime().window(id)->close();
  settle();
  ASSERT_EQ(seen<Closed>().size(), 1u);
  EXPECT_EQ(seen<Closed>()[0].id, id);
  EXPECT_EQ(program.runtime().window(id), nullptr);
}

// Bringing a window to the front shows a minimised one again, in the state it had, raised and
// with the focus; one that was maximised comes back maximised.
TEST_F(RuntimeTest, BringingAMinimisedWindowToTheFrontShowsItAgainWithTheFocus) {
  for (bool maximised : {false, true}) {
    auto [id, task] = ui::open_window<Msg>(ui::WindowSettings{300, 200, {}});
    program.runtime().run(task.operations());
    QWidget* display = program.runtime().window(id);
    ASSERT_NE(display, nullptr);
    if (maximised) display->showMaximized();
    settle();
    display->setWindowState(display->windowState() | Qt::WindowMinimized);
    window()->activateWindow();
    settle();
    ASSERT_TRUE(display->isMinimized());

    program.runtime().run(ui::gain_focus_window<Msg>(id).operations());
    settle();
    EXPECT_FALSE(display->isMinimized()) << maximised;
    EXPECT_TRUE(display->isVisible()) << maximised;
    EXPECT_EQ(display->isMaximized(), maximised);
    EXPECT_EQ(QApplication::activeWindow(), display) << maximised;
    display->close();
    settle();
  }
}

TEST_F(RuntimeTest, OpeningAnOpenWindowAgainStillEndsInItsMessage) {
  QWidget* main = window();
  auto opened = [](ui::WindowId id) -> Msg { return Opened{id}; };
  program.runtime().run(
      ui::open_window<Msg>(main_id, ui::WindowSettings{640, 480, {}}, opened).operations());
  settle();
  ASSERT_EQ(seen<Opened>().size(), 1u);
  EXPECT_EQ(seen<Opened>()[0].id, main_id);
  EXPECT_EQ(window(), main);
}

TEST_F(RuntimeTest, ATaskRunsOffTheMainThreadAndItsMessageArrivesOnIt) {
  for (bool throws : {false, true}) {
    const size_t before = seen<Computed>().size();
    program.send(Compute{throws});
    QElapsedTimer timer;
    timer.start();
    while (seen<Computed>().size() == before && timer.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(seen<Computed>().size(), before) << throws;
    // A job that throws still answers, with what it threw.
    EXPECT_EQ(program.state().computed->value, throws ? 0 : 42);
    EXPECT_EQ(program.state().computed->error, throws ? "no disk" : "");
    EXPECT_FALSE(program.state().computed->job_on_main);
    EXPECT_TRUE(program.state().computed->delivered_on_main);
  }
}

// The family that draws each run of `text` in `font`.
std::vector<std::string> drawn_by(const QFont& font, const QString& text) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  std::vector<std::string> out;
  for (const QGlyphRun& run : layout.glyphRuns())
    out.push_back(run.rawFont().familyName().toStdString());
  return out;
}

TEST(Fonts, TheEmbeddedFontsLoadAndTheInterfaceFontIsTheDefault) {
  auto families = ui::qt::apply_settings(test_application(), ui::qt::Settings{});
  for (const char* family : {"Noto Sans", "Noto Sans Symbols2", "Noto Sans Lao"}) {
    EXPECT_NE(std::find(families.begin(), families.end(), family), families.end()) << family;
    EXPECT_TRUE(QFontDatabase::hasFamily(family)) << family;
  }
  EXPECT_TRUE(ui::qt::register_font(":/quorvanta/missing.ttf").empty());

  QFont font = QApplication::font();
  EXPECT_EQ(QFontInfo(font).family().toStdString(), "Noto Sans");
  EXPECT_EQ(font.pixelSize(), 16);
  QFont bold = font;
  bold.setBold(true);
  EXPECT_EQ(QFontInfo(bold).styleName().toStdString(), "Bold");
}

TEST(Fonts, MissingGlyphsComeFromTheShippedFontsNotTheMachines) {
  test_application();
  using Runs = std::vector<std::string>;
  EXPECT_EQ(drawn_by(QApplication::font(), "POS"), (Runs{"Noto Sans"}));
  EXPECT_EQ(drawn_by(QApplication::font(), "●✓✕"), (Runs{"Noto Sans Symbols2"}));
  QFont lao("Noto Sans Lao");
  EXPECT_EQ(drawn_by(lao, "ລາວ"), (Runs{"Noto Sans Lao"}));
  EXPECT_EQ(drawn_by(lao, "✓"), (Runs{"Noto Sans Symbols2"}));
}

TEST(KeyEvents, ModifierKeysAloneGiveNoEvent) {
  ui::WindowId w = ui::WindowId::unique();
  QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_FALSE(ui::qt::key_event(shift, false, w));
  QKeyEvent upper(QEvent::KeyPress, Qt::Key_F, Qt::ShiftModifier, "F");
  EXPECT_EQ(ui::qt::key_event(upper, false, w)->text, "F");
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, {});
  EXPECT_EQ(ui::qt::key_event(esc, false, w)->key, ui::Key::Escape);
}

class GuiCheck : public ::testing::Test {
 protected:
  void TearDown() override {
    for (auto& [name, value] : saved)
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
  }
  void set(const std::string& name, const char* value) {
    if (!saved.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name.c_str(), value, 1);
    else
      unsetenv(name.c_str());
  }
  std::map<std::string, std::optional<std::string>> saved;
  char program_name[5] = "prog";
  char* argv[2] = {program_name, nullptr};
};

TEST_F(GuiCheck, FollowsThePlatformRules) {
  set("QT_QPA_PLATFORM", "offscreen");
  EXPECT_EQ(ui::qt::gui_unavailable(1, argv), std::nullopt);
  set("QT_QPA_PLATFORM", "xcb");
  set("DISPLAY", nullptr);
  EXPECT_EQ(ui::qt::gui_unavailable(1, argv), "no X display: DISPLAY is not set");
  set("QT_QPA_PLATFORM", "xcb;offscreen");
  EXPECT_EQ(ui::qt::gui_unavailable(1, argv), std::nullopt);
  set("QT_QPA_PLATFORM", "nosuchplatform");
  EXPECT_NE(ui::qt::gui_unavailable(1, argv)->find("not installed"), std::string::npos);
  set("QT_QPA_PLATFORM", nullptr);
  set("XDG_SESSION_TYPE", nullptr);
  EXPECT_TRUE(ui::qt::gui_unavailable(1, argv));  // xcb, and no display
}

}  // namespace
