#include "screens/common/cart_totals.h"

#include "util/money.h"
#include "util/totals.h"

OrderTotals cart_totals(const App& app) {
  return compute_totals(order_subtotal(app.cart), parse_cents(app.discount_input).value_or(0),
                        parse_cents(app.tip_input).value_or(0), app.financial_settings);
}
