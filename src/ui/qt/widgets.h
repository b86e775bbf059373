#pragma once

// The live widgets behind the element kinds. Controls keep the node they were last patched
// with, so that a signal connected once at creation always sends the current message.
#include "ui/qt/button.h"
#include "ui/qt/containers.h"
#include "ui/qt/input.h"
#include "ui/qt/label.h"
#include "ui/qt/layouts.h"
#include "ui/qt/pick_list.h"
#include "ui/qt/sink.h"
