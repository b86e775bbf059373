#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/access/connection.h"
#include "util/result.h"

struct Receipt;
struct SaleSummary;

// Stored sales read back: the history list and one sale as a receipt. A receipt's lines come
// in menu-item name order with the names the menu has now; prices, quantities, modifiers and
// money are those stored with the sale.

// The 200 newest sales, newest first.
Result<std::vector<SaleSummary>> load_receipt_history(const std::string& db_path);

Result<Receipt> fetch_receipt(db::Connection& conn, int64_t sale_id);

// Reads only.
Result<Receipt> preview_receipt(const std::string& db_path, int64_t sale_id);

// The receipt to print again; the reprint is audited before anything is printed.
Result<Receipt> prepare_reprint(const std::string& db_path, int64_t sale_id, int64_t actor_user_id);
