#pragma once

#include "app/state.h"
#include "screens/common/widgets.h"

// The main window once signed in: the navigation bar over the current screen.
View signed_in_shell(const App& app);

// English only. Needs the signed-in user.
View navigation_bar(const App& app, const User& user);

// The view of App::screen.
View screen_view(const App& app);
