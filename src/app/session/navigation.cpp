#include "app/session/navigation.h"

void enter_screen(App& app, Screen screen) {
  app.screen = screen;
  app.menu_search.clear();
  app.category_filter = kAllCategories;
}
