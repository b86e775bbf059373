#include "screens/placeholder.h"

#include <string>

View placeholder_screen(Screen screen) {
  return page(std::string(screen_label(screen)), {});
}
