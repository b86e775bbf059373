#pragma once

#include <string>

#include "app/message_fwd.h"
#include "database/checkout.h"
#include "ui/task.h"

struct Receipt;

// The cart's payment. The receipt is not read on the way: it comes back unchanged beside the
// result, so that a paid sale can be printed without reading it back.
ui::Task<Message> checkout_task(std::string db_path, CheckoutRequest request, Receipt receipt);
