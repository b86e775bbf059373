#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "application.h"
#include "ui/qt/program.h"
#include "ui/ui.h"

namespace {

struct Tap {
  int i;
};
using Msg = Tap;
struct State {
  int tiles = 7;
};

std::vector<unsigned char> logo_bytes() {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/resources/logo.png", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

ui::Element<Msg> tiles_view(const State& s, ui::WindowId) {
  std::vector<ui::Element<Msg>> cells;
  for (int i = 0; i < s.tiles; ++i)
    cells.push_back(ui::button<Msg>("Tile " + std::to_string(i))
                        .on_press(Tap{i})
                        .id("tile" + std::to_string(i))
                        .width(ui::Fill)
                        .height(ui::Fill));
  return ui::column<Msg>(
             {ui::grid<Msg>(std::move(cells)).max_cell_width(200).spacing(10).aspect_ratio(5, 3)})
      .width(1000)
      .height(ui::Fill);
}

class LayoutTest : public ::testing::Test {
 protected:
  LayoutTest()
      : program((test_application(), State{}), [](State&, Msg) { return ui::Task<Msg>::none(); },
                tiles_view, [](const State&, ui::WindowId) { return std::string("Tiles"); },
                [](const State&) { return ui::Subscription<Msg>::none(); }) {}
  QWidget* tile(int i) { return program.runtime().widget_by_id("tile" + std::to_string(i)); }
  ui::qt::Program<State, Msg> program;
};

TEST_F(LayoutTest, GridCellsAreAtMostTheirWidthAndKeepTheirRatio) {
  ui::WindowId id = ui::WindowId::unique();
  program.start(id, ui::WindowSettings{1000, 700, logo_bytes()}, ui::Task<Msg>::none());
  QApplication::processEvents();
  EXPECT_FALSE(program.runtime().window(id)->windowIcon().isNull());
  // 1000 px holds five columns of 192 px with 10 px between them.
  QRect first = tile(0)->geometry(), fifth = tile(4)->geometry(), sixth = tile(5)->geometry();
  EXPECT_EQ(first.width(), 192);
  EXPECT_NEAR(double(first.height()), 192.0 * 3 / 5, 1.0);
  EXPECT_EQ(fifth.top(), first.top());
  EXPECT_GT(sixth.top(), first.bottom());
  EXPECT_EQ(sixth.left(), first.left());
}

TEST_F(LayoutTest, AWindowWhosePngDoesNotDecodeHasNoIcon) {
  ui::WindowId id = ui::WindowId::unique();
  program.start(id, ui::WindowSettings{400, 300, {1, 2, 3}}, ui::Task<Msg>::none());
  EXPECT_TRUE(program.runtime().window(id)->windowIcon().isNull());
}

// The program's entry, instantiated for a state and message of the tests: a change of its
// signature fails the build here.
using Entry = ui::qt::Program<State, Msg>;
static_assert(std::is_same_v<decltype(&ui::qt::run<State, Msg>),
                             int (*)(int, char**, const ui::qt::Settings&, State, Entry::Update,
                                     Entry::View, Entry::Title, Entry::Subscribe, ui::Task<Msg>,
                                     ui::WindowId, ui::WindowSettings)>);

}  // namespace
