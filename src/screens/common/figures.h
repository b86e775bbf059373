#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screens/common/widgets.h"

// What a column of figures must be wide enough for: each of its texts with every digit read as
// "0", once each. A column given them as its cells' fits() is as wide as its widest figure on
// every row, however few of the rows have widgets, and a long list hands over a handful of
// shapes instead of all its texts.
using FigureShapes = std::shared_ptr<const std::vector<std::string>>;
FigureShapes figure_shapes(const std::vector<std::string>& texts);

// An amount, id, count or date: on one line, never cut short, so that a layout short of room
// gives it its whole width before it gives anything to the names beside it.
View figure(std::string text);
// A cell of a figure column: at least `least` wide, wider when its column's figures need it.
View figure_cell(std::string text, float least, const FigureShapes& column);
