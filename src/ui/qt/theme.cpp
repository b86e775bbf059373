#include "ui/qt/theme.h"

#include <utility>

#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QStringList>
#include <QStyleFactory>

namespace ui::qt {

namespace {

QPalette dark_palette() {
  QPalette p;
  QColor window(53, 53, 53), base(42, 42, 42), text(Qt::white), muted(127, 127, 127);
  QColor accent(42, 130, 218);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
  p.setColor(QPalette::ToolTipBase, window);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, Qt::red);
  p.setColor(QPalette::Link, accent);
  p.setColor(QPalette::Highlight, accent);
  p.setColor(QPalette::HighlightedText, Qt::black);
  p.setColor(QPalette::PlaceholderText, muted);
  p.setColor(QPalette::Mid, QColor(90, 90, 90));
  for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
    p.setColor(QPalette::Disabled, role, muted);
  return p;
}

}  // namespace

std::vector<std::string> register_font(const std::string& path) {
  int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
  std::vector<std::string> out;
  if (id < 0) return out;
  for (const QString& f : QFontDatabase::applicationFontFamilies(id))
    out.push_back(f.toStdString());
  return out;
}

std::vector<std::string> apply_settings(QApplication& app, const Settings& settings) {
  if (settings.dark_theme) {
    app.setStyle(QStyleFactory::create("Fusion"));
    app.setPalette(dark_palette());
  }
  std::vector<std::string> loaded;
  for (const auto& font : settings.fonts)
    for (auto& family : register_font(font)) loaded.push_back(std::move(family));
  QStringList families;
  for (const auto& family : settings.families)
    if (QFontDatabase::hasFamily(QString::fromStdString(family)))
      families.push_back(QString::fromStdString(family));
  QFont f = QApplication::font();
  if (!families.isEmpty()) f.setFamilies(families);
  f.setPixelSize(int(settings.default_text_size));
  QApplication::setFont(f);
  // A text in another family (the Lao one) takes its missing glyphs from the same fonts, so
  // digits and marks in it measure alike on every machine too.
  for (const auto& family : loaded)
    if (!families.contains(QString::fromStdString(family)))
      QFont::insertSubstitutions(QString::fromStdString(family), families);
  return loaded;
}

}  // namespace ui::qt
