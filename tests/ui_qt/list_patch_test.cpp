// Lists whose rows come and go: rows are matched by id when every row carries one, else by
// position, and a dropped row's widgets wait hidden until a later row reuses them.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include "events.h"
#include "one_window.h"
#include "ui/qt/program.h"
#include "ui/ui.h"

namespace {

// Sent when a row's Pick button is pressed, carrying the id of the item that row shows at that
// moment.
struct Pick {
  int id;
};
// Sent on each input to a row's note field, with the row's item id and the text the field passes
// on.
struct Note {
  int id;
  std::string text;
};
// Replaces the list's ids whole; the tests drop, add and reorder rows by sending it.
struct SetRows {
  std::vector<int> ids;
};
using Msg = std::variant<Pick, Note, SetRows>;

// `keyed` decides whether each row carries the id "row-<n>"; `seen` logs every message update
// receives, in order, for the tests to read back.
struct State {
  bool keyed = true;
  std::vector<int> rows = {1, 2, 3, 4, 5};
  // Notes by item id, fed back into the fields, so a field shows the note of whichever item its
  // row shows now.
  std::map<int, std::string> notes;
  std::vector<Msg> seen;
};

State showing(bool keyed, std::vector<int> rows = {1, 2, 3, 4, 5}) {
  State s;
  s.keyed = keyed;
  s.rows = std::move(rows);
  return s;
}

// Every message is logged first; a Pick only ever lands in the log.
ui::Task<Msg> update(State& s, Msg m) {
  s.seen.push_back(m);
  if (auto* r = std::get_if<SetRows>(&m)) s.rows = r->ids;
  if (auto* n = std::get_if<Note>(&m)) s.notes[n->id] = n->text;
  return ui::Task<Msg>::none();
}

// Each item gives a row of label, note field and button; the field and button always carry
// "note-<n>" and "pick-<n>", and only the row's own id hangs on `keyed`, so rows {1, 1, 2} give
// two rows with the id "row-1".
ui::Element<Msg> view(const State& s, ui::WindowId) {
  std::vector<ui::Element<Msg>> rows;
  for (int id : s.rows) {
    const std::string n = std::to_string(id);
    auto note = s.notes.find(id);
    auto row = ui::row<Msg>({ui::text("Item " + n).width(120),
                             ui::text_input<Msg>("Note", note == s.notes.end() ? "" : note->second)
                                 .id("note-" + n)
                                 .on_input([id](std::string t) {
                                   return Note{id, std::move(t)};
                                 }),
                             ui::button<Msg>("Pick").id("pick-" + n).on_press(Pick{id})})
                   .spacing(8);
    if (s.keyed) row.id("row-" + n);
    rows.push_back(std::move(row));
  }
  // Put together by hand: a view that repeats ids trips the builder's assertion, while the
  // runtime must still show such a list.
  auto list = std::make_shared<ui::Node>(ui::Kind::Column);
  // The rows' nodes are pushed in as they are, so repeated ids reach the runtime unchecked.
  for (const auto& r : rows) list->children.push_back(r.share());
  list->spacing = 6;
  return ui::column<Msg>({ui::text_input<Msg>("Search", "").id("search"),
                          ui::Element<Msg>(ui::NodePtr(std::move(list)))})
      .spacing(10)
      .padding(10);
}

// One key press with its text, sent at once to the widget and with no release; a focused line edit
// inserts the text and reports the input.
void type(QWidget* w, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &press);
}

// One window showing the list, opened for a state.
class Screen : public OneWindow<State, Msg> {
 public:
  explicit Screen(State initial) : OneWindow(std::move(initial), update, view) {}
  // Goes through update like any other message, so the window is drawn again from the new rows.
  void rows(std::vector<int> ids) { send(SetRows{std::move(ids)}); }
  QLabel* label(const QString& text) { return shown_label(window(), text); }
  // The item labels a user sees, top to bottom.
  std::vector<std::string> items_shown() { return shown_texts(window(), "Item "); }
  // The label's top in window coordinates; the gap between two rows' tops is the step between
  // rows.
  int top_of(const QString& text) { return label(text)->mapTo(window(), QPoint(0, 0)).y(); }
  template <class T>
  std::vector<T> seen() const {
    std::vector<T> out;
    for (const Msg& m : state().seen)
      if (auto* p = std::get_if<T>(&m)) out.push_back(*p);
    return out;
  }
};

// Rows 3 to 5 are dropped, then items 7 and 8 come; with or without ids they reuse the hidden
// widgets, and the QPointer turns null if the old label is destroyed instead.
TEST(ListPatch, ADroppedRowReusedForAnotherItemShowsItAndSendsItsMessages) {
  for (bool keyed : {true, false}) {
    SCOPED_TRACE(keyed ? "rows with ids" : "rows by position");
    Screen screen(showing(keyed));
    QPointer<QLabel> third = screen.label("Item 3");
    ASSERT_NE(third, nullptr);
    // Measured before any change, while every row is shown.
    const int row_step = screen.top_of("Item 2") - screen.top_of("Item 1");

    screen.rows({1, 2});
    EXPECT_EQ(screen.items_shown(), (std::vector<std::string>{"Item 1", "Item 2"}));
    EXPECT_EQ(screen.widget("pick-3"), nullptr);  // a hidden row is no longer found

    screen.rows({1, 2, 7, 8});
    EXPECT_EQ(screen.items_shown(),
              (std::vector<std::string>{"Item 1", "Item 2", "Item 7", "Item 8"}));
    // The hidden rows took no room while hidden and take their places again.
    EXPECT_EQ(screen.top_of("Item 7") - screen.top_of("Item 2"), row_step);
    EXPECT_EQ(screen.top_of("Item 8") - screen.top_of("Item 7"), row_step);
    EXPECT_EQ(screen.label("Item 7"), third.data());  // reused, not made again

    auto* pick = screen.widget<QPushButton>("pick-7");
    ASSERT_NE(pick, nullptr);
    ASSERT_TRUE(pick->isVisible());
    // The reused button must now report item 7, not the 3 it was made for.
    click(pick);
    ASSERT_EQ(screen.seen<Pick>().size(), 1u);
    EXPECT_EQ(screen.seen<Pick>()[0].id, 7);

    auto* note = screen.widget<QLineEdit>("note-8");
    ASSERT_NE(note, nullptr);
    note->setFocus();
    type(note, "x");
    ASSERT_EQ(screen.seen<Note>().size(), 1u);
    EXPECT_EQ(screen.seen<Note>()[0].id, 8);
    EXPECT_EQ(screen.seen<Note>()[0].text, "x");
  }
}

// The cursor sits between "a" and "b", so keeping it shows the field was neither replaced nor
// reset.
TEST(ListPatch, RowsWithIdsKeepTheirWidgetsFocusAndCursorWhenRowsBeforeThemGoAndCome) {
  Screen screen(showing(true));
  auto* note = screen.widget<QLineEdit>("note-3");
  ASSERT_NE(note, nullptr);
  note->setFocus();
  type(note, "a");
  type(note, "b");
  note->setCursorPosition(1);
  ASSERT_TRUE(note->hasFocus());

  // Item 1 before the field and item 4 after it go; the field moves up yet stays the same widget.
  screen.rows({2, 3, 5});
  EXPECT_EQ(screen.items_shown(), (std::vector<std::string>{"Item 2", "Item 3", "Item 5"}));
  EXPECT_EQ(screen.widget<QLineEdit>("note-3"), note);
  EXPECT_TRUE(note->hasFocus());
  EXPECT_EQ(note->text().toStdString(), "ab");
  EXPECT_EQ(note->cursorPosition(), 1);

  // The dropped items come back on both sides of item 3.
  screen.rows({1, 2, 3, 4, 5});
  EXPECT_EQ(screen.items_shown(),
            (std::vector<std::string>{"Item 1", "Item 2", "Item 3", "Item 4", "Item 5"}));
  EXPECT_EQ(screen.widget<QLineEdit>("note-3"), note);
  EXPECT_TRUE(note->hasFocus());
  EXPECT_EQ(note->cursorPosition(), 1);
}

TEST(ListPatch, RowsWithIdsFollowTheirNewOrderOnScreenAndInTheFocusChain) {
  Screen screen(showing(true, {1, 2, 3}));
  QPointer<QWidget> first = screen.widget("row-1");
  // Only the order changes: the row widget made for item 1 must be moved, not made again.
  screen.rows({3, 1, 2});
  EXPECT_EQ(screen.items_shown(), (std::vector<std::string>{"Item 3", "Item 1", "Item 2"}));
  EXPECT_EQ(screen.widget("row-1"), first.data());

  screen.widget("search")->setFocus();
  std::vector<std::string> chain;
  // Three steps forward from the search field walk the note fields in their order on screen, not
  // the order they were made in.
  for (int i = 0; i < 3; ++i) {
    screen.runtime().run(ui::focus_next<Msg>().operations());
    chain.push_back(QApplication::focusWidget() == screen.widget("note-3")   ? "note-3"
                    : QApplication::focusWidget() == screen.widget("note-1") ? "note-1"
                    : QApplication::focusWidget() == screen.widget("note-2") ? "note-2"
                                                                             : "other");
  }
  EXPECT_EQ(chain, (std::vector<std::string>{"note-3", "note-1", "note-2"}));
}

// Ids that repeat cannot tell the rows apart: the list is patched by position instead.
TEST(ListPatch, RowsSharingAnIdStillShowEveryItemInOrder) {
  // Two rows share the id "row-1", so the first showing is already patched by position.
  Screen screen(showing(true, {1, 1, 2}));
  EXPECT_EQ(screen.items_shown(), (std::vector<std::string>{"Item 1", "Item 1", "Item 2"}));
  // Longer than before, with the shared id moved, yet every item must show once per place.
  screen.rows({2, 1, 1, 2});
  EXPECT_EQ(screen.items_shown(),
            (std::vector<std::string>{"Item 2", "Item 1", "Item 1", "Item 2"}));
}

}  // namespace
