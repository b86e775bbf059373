#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/message_fwd.h"
#include "app/state.h"
#include "app/tables/messages.h"
#include "ui/task.h"

// The tables screen and every table-list result.
ui::Task<Message> update_tables(App& app, TablesMessage message);

// Reloads the table list so that occupancy is current; starts even while busy.
ui::Task<Message> start_tables_reload(App& app);

// An unsigned decimal of at most T's width, an optional leading "+", nothing else (no spaces).
std::optional<uint16_t> read_table_number(std::string_view text);
std::optional<uint8_t> read_seats(std::string_view text);
