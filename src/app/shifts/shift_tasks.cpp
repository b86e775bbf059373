#include "app/shifts/shift_tasks.h"

#include <cstdint>
#include <string>
#include <utility>

#include "app/job_task.h"
#include "app/message.h"
#include "database/shifts.h"

using Task = ui::Task<Message>;

namespace {

using ShiftChange = Result<ShiftData> (*)(const std::string& db_path, int64_t cashier_user_id,
                                          int64_t cents);

// Opening and closing a shift both end in Message::ShiftSaved with the cashier's shifts.
Task shift_change_task(ShiftChange change, std::string db_path, int64_t cashier_user_id,
                       int64_t cents, uint64_t session) {
  return job_task([change, db_path = std::move(db_path), cashier_user_id,
                   cents] { return change(db_path, cashier_user_id, cents); },
                  [session](Result<ShiftData> r) {
                    return Message::ShiftSaved{std::move(r), session};
                  });
}

}  // namespace

Task load_shifts_task(std::string db_path, int64_t cashier_user_id, uint64_t session) {
  return job_task([db_path = std::move(db_path),
                   cashier_user_id] { return load_shift_data(db_path, cashier_user_id); },
                  [session](Result<ShiftData> r) {
                    return Message::ShiftsLoaded{std::move(r), session};
                  });
}

Task open_shift_task(std::string db_path, int64_t cashier_user_id, int64_t opening_float_cents,
                     uint64_t session) {
  return shift_change_task(open_shift, std::move(db_path), cashier_user_id, opening_float_cents,
                           session);
}

Task close_shift_task(std::string db_path, int64_t cashier_user_id, int64_t counted_cash_cents,
                      uint64_t session) {
  return shift_change_task(close_shift, std::move(db_path), cashier_user_id, counted_cash_cents,
                           session);
}
