#pragma once

#include <cstdint>
#include <string>

#include "app/message_fwd.h"
#include "database/split_checkout.h"
#include "models/table_number.h"
#include "ui/task.h"

struct Receipt;

// Changes to the active orders, each on the pool with a connection of its own. Merge and move
// end in Message::OpenOrdersChanged, void in Message::OrderVoided.
ui::Task<Message> merge_orders_task(std::string db_path, int64_t source_order_id,
                                    int64_t target_order_id, int64_t actor_user_id);
ui::Task<Message> move_order_task(std::string db_path, int64_t order_id, TableNumber new_table,
                                  int64_t actor_user_id);
ui::Task<Message> void_order_task(std::string db_path, std::string reason, int64_t order_id,
                                  int64_t actor_user_id);

// The receipt of the split part is not read on the way: it comes back unchanged in
// Message::SplitCheckoutDone, so that the split sale can be printed.
ui::Task<Message> split_checkout_task(std::string db_path, SplitCheckoutRequest request,
                                      Receipt receipt);
