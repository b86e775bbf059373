#include "screens/placeholder.h"

#include <string>

View placeholder_screen(Screen screen) {
  return ui::column<Message>({ui::text<Message>(std::string(screen_label(screen))).size(28)})
      .padding(20)
      .spacing(14)
      .width(ui::Fill);
}
