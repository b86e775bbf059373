#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>

#include "application.h"
#include "ui/qt/label.h"

namespace {

struct Case {
  const char* text;    // what the label shows
  const char* fits;    // what it was told to fit: "0" for any digit
  const char* family;  // empty: the default font
  int pixels;
  bool elide;
};

// A label given the width it asks for shows its text whole: no "…" and no glyph past its
// edge, whatever the fractions of a pixel its text takes and whichever digits an amount holds.
TEST(LabelFits, AsWideAsItsFitsItShowsTheirFiguresWhole) {
  test_application();
  const Case cases[] = {
      {"Main dishes", "Main dishes", "", 12, true},
      {"Main dishes", "Main dishes", "Noto Sans Lao", 12, true},
      {"ເຂົ້າໜຽວ", "ເຂົ້າໜຽວ", "Noto Sans Lao", 12, true},
      {"$110109988.98", "$000000000.00", "", 20, false},
      {"$987654321.98", "$000000000.00", "", 17, true},
      {"⚠ $111111111.11", "⚠ $000000000.00", "", 16, false},
      {"#1000002", "#0000000", "Noto Sans Lao", 16, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.pixels) + " px");
    ui::qt::Label label;
    QFont font = QApplication::font();
    if (*c.family) font.setFamilies({c.family});
    font.setPixelSize(c.pixels);
    label.setFont(font);
    label.setWordWrap(false);
    label.set_elide(c.elide);
    label.setText(QString::fromUtf8(c.text));
    label.set_fits({QString::fromUtf8(c.fits)});
    EXPECT_GE(label.minimumSizeHint().width(), label.fit_width());
    label.resize(label.fit_width(), label.sizeHint().height());
    EXPECT_EQ(label.shown_lines(), QStringList{label.text()});
    EXPECT_LE(QFontMetricsF(font).horizontalAdvance(label.text()), label.contentsRect().width());
  }
}

}  // namespace
