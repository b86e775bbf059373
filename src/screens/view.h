#pragma once

#include "app/message_fwd.h"
#include "app/state.h"
#include "ui/element.h"
#include "ui/window.h"

// The widget tree of one window, picked by comparing its id with the display windows' ids.
ui::Element<Message> view(const App& app, ui::WindowId window);
