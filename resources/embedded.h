#pragma once

#include <span>

namespace resources {

// The 512 x 512 PNG logo, compiled into the program.
std::span<const unsigned char> logo_png();

// Qt resource paths of the same files, for the runtime.
inline constexpr const char* kLogoResource = ":/quorvanta/logo.png";
inline constexpr const char* kLaoFontResource = ":/quorvanta/NotoSansLao-Regular.ttf";

}  // namespace resources
