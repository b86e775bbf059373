#pragma once

#include <cstdint>
#include <string>

#include "app/message_fwd.h"
#include "ui/task.h"

// The shifts' tasks: each runs its store operation on the pool and ends in exactly one message,
// with the session it was started in.

ui::Task<Message> load_shifts_task(std::string db_path, int64_t cashier_user_id, uint64_t session);
ui::Task<Message> open_shift_task(std::string db_path, int64_t cashier_user_id,
                                  int64_t opening_float_cents, uint64_t session);
ui::Task<Message> close_shift_task(std::string db_path, int64_t cashier_user_id,
                                   int64_t counted_cash_cents, uint64_t session);
