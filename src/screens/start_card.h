#pragma once

#include "app/state.h"
#include "screens/common/widgets.h"

// The main window before sign-in: the loading, first-run setup or sign-in form over the
// language row, in the chosen language.
View start_card(const App& app);

View loading_form(const App& app);
View sign_in_form(const App& app);
View setup_form(const App& app);
View language_row(Language current);
