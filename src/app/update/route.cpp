/*
 * Writes a notice to stderr when a message reaches the wrong area handler, and returns an empty
 * task.
 */
#include "app/update/route.h"

#include <cstdio>

ui::Task<Message> misrouted() {
  std::fputs("internal error: message routed to the wrong update handler\n", stderr);
  return ui::Task<Message>::none();
}
