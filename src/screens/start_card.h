#pragma once

#include "app/state.h"
#include "screens/common/widgets.h"

// The main window before sign-in: the loading, first-run setup or sign-in form over the
// language row, in the chosen language and its font.
View start_card(const App& app);

// Parts of the card; they take the card's font.
View loading_form(const App& app);
View sign_in_form(const App& app);
View setup_form(const App& app);
View language_row(Language current);
