#pragma once

#include <span>

namespace resources {

// The 512 x 512 PNG logo, compiled into the program.
std::span<const unsigned char> logo_png();

// The TrueType fonts a PDF export embeds, each as a subset and only when a text needs it:
// Noto Sans (Latin, Greek, Cyrillic), Noto Sans Lao and Noto Sans Symbols2.
std::span<const unsigned char> text_font_ttf();
std::span<const unsigned char> lao_font_ttf();
std::span<const unsigned char> symbols_font_ttf();

// Qt resource paths of the same files, for the runtime.
inline constexpr const char* kLogoResource = ":/quorvanta/logo.png";
inline constexpr const char* kLaoFontResource = ":/quorvanta/NotoSansLao-Regular.ttf";

// The interface's own font, so that text measures the same on every machine: Noto Sans,
// regular and bold, with Noto Sans Symbols2 for the marks it lacks (● ✓ ✕ ⚠).
inline constexpr const char* kUiFontResource = ":/quorvanta/NotoSans-Regular.ttf";
inline constexpr const char* kUiBoldFontResource = ":/quorvanta/NotoSans-Bold.ttf";
inline constexpr const char* kSymbolsFontResource = ":/quorvanta/NotoSansSymbols2-Regular.ttf";
inline constexpr const char* kUiFamily = "Noto Sans";
inline constexpr const char* kSymbolsFamily = "Noto Sans Symbols2";

}  // namespace resources
