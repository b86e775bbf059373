#pragma once

#include "models/enums.h"
#include "screens/common/widgets.h"

// A screen that shows only its title until its own view is built.
View placeholder_screen(Screen screen);
