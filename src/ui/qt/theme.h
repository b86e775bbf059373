#pragma once

#include <string>
#include <vector>

#include <QApplication>

#include "embedded.h"

namespace ui::qt {

struct Settings {
  float default_text_size = 16;
  // Fonts registered at start-up: Qt resource paths or files.
  std::vector<std::string> fonts = {resources::kUiFontResource, resources::kUiBoldFontResource,
                                    resources::kSymbolsFontResource, resources::kLaoFontResource};
  // The default font's families, first choice first. The later ones supply the glyphs the
  // earlier lack, also for every other family, before the machine's own fonts are tried.
  std::vector<std::string> families = {resources::kUiFamily, resources::kSymbolsFamily};
  bool dark_theme = true;
};

// Registers a font (resource path or file) and gives the families it holds; empty when it
// did not load. Needs the application.
std::vector<std::string> register_font(const std::string& path);

// Fusion, the dark palette, the fonts and the default font (its families, when they loaded,
// and its text size); gives the font families that loaded (Qt draws missing glyphs silently,
// so callers can check).
std::vector<std::string> apply_settings(QApplication& app, const Settings& settings);

}  // namespace ui::qt
