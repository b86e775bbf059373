#pragma once

#include "ui/element.h"
#include "ui/node.h"
#include "ui/query.h"
#include "ui/subscription.h"
#include "ui/task.h"
#include "ui/window.h"
