#include "screens/common/figures.h"

#include <algorithm>
#include <utility>

FigureShapes figure_shapes(const std::vector<std::string>& texts) {
  std::vector<std::string> shapes;
  for (std::string t : texts) {
    std::ranges::replace_if(
        t, [](char c) { return c >= '1' && c <= '9'; }, '0');
    if (std::ranges::find(shapes, t) == shapes.end()) shapes.push_back(std::move(t));
  }
  return std::make_shared<const std::vector<std::string>>(std::move(shapes));
}

View figure(std::string text) {
  return ui::text<Message>(std::move(text)).wrap(false);
}

View figure_cell(std::string text, float least, const FigureShapes& column) {
  return figure(std::move(text)).width(least).fits(column);
}
