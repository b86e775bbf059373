/*
 * Tests the money arithmetic of an order: compute_totals turns a subtotal, discount and tip into
 * the full breakdown under the tax and service settings, order_subtotal and picked_subtotal add up
 * cart lines, and within_staff_discount_limit checks a discount against a share of the subtotal.
 * Rates are in basis points, so 700 is 7 % and 10000 is 100 %. Every figure is in cents, and a
 * result that cannot be held in int64_t must come back as none.
 */
#include "models/order_totals.h"

#include <limits>

#include <gtest/gtest.h>

#include "models/orders.h"
#include "models/settings.h"

namespace {

// Builds settings from only the three fields these tests vary; every other field keeps its
// default.
FinancialSettings settings(int64_t tax_bps, bool inclusive, int64_t service_bps) {
  FinancialSettings s;
  s.tax_rate_bps = tax_bps;
  s.tax_inclusive = inclusive;
  s.service_charge_bps = service_bps;
  return s;
}

// Arguments follow the field order of OrderTotals, since the braces fill its fields in that order.
OrderTotals totals(int64_t subtotal, int64_t discount, int64_t service, int64_t tax, int64_t tip,
                   int64_t total) {
  return {subtotal, discount, service, tax, tip, total};
}

// First case traced: 10000 less 1000 is 9000, service 10 % is 900, tax 7 % of 9900 is 693, and
// 9900 + 693 + 500 gives 11093. Inclusive tax is taken out of 9900 instead, 9900 × 700 / 10700 =
// 647 rounded down, and the total stays 9900 + 500. A discount above the subtotal is cut to it,
// and a negative tip or discount counts as 0.
TEST(ComputeTotals, Examples) {
  const struct {
    int64_t subtotal, discount, tip;
    FinancialSettings settings;
    OrderTotals expected;
  } cases[] = {
      {10000, 1000, 500, settings(700, false, 1000), totals(10000, 1000, 900, 693, 500, 11093)},
      {10000, 1000, 500, settings(700, true, 1000), totals(10000, 1000, 900, 647, 500, 10400)},
      {2500, 4000, -300, settings(700, false, 1000), totals(2500, 2500, 0, 0, 0, 0)},
      {999, 0, 0, settings(825, false, 1250), totals(999, 0, 124, 92, 0, 1215)},
      {5000, 0, 0, settings(1000, true, 0), totals(5000, 0, 0, 454, 0, 5000)},
      {5000, 0, 100, settings(0, true, 1000), totals(5000, 0, 500, 0, 100, 5600)},
      {0, 0, 250, settings(700, false, 1000), totals(0, 0, 0, 0, 250, 250)},
      {0, 500, -1, settings(700, true, 1000), totals(0, 0, 0, 0, 0, 0)},
      {1000, -200, 0, settings(0, false, 0), totals(1000, 0, 0, 0, 0, 1000)},
  };
  // Each case's figures are printed on failure so the failing row can be found.
  for (const auto& c : cases)
    EXPECT_EQ(compute_totals(c.subtotal, c.discount, c.tip, c.settings), std::optional(c.expected))
        << c.subtotal << " " << c.discount << " " << c.tip;
}

TEST(ComputeTotals, OutOfRangeInputsGiveAResultOrNoneButNeverACutFigure) {
  // A hand-edited rate of -100 % inclusive would divide by zero.
  EXPECT_EQ(compute_totals(1000, 0, 0, settings(-10000, true, 0))->tax_cents, 0);
  // A negative subtotal is taxed as it stands, -500 plus 10 % of -500 gives -550, and the discount
  // is reported as 0.
  const auto negative = compute_totals(-500, 100, 0, settings(1000, false, 0));
  ASSERT_TRUE(negative);
  EXPECT_EQ(negative->discount_cents, 0);
  EXPECT_EQ(negative->total_cents, -550);

  // The largest tip the cashier can type, on the largest figures that still fit.
  const auto largest = compute_totals(INT64_MAX - 10'000'000, 0, 10'000'000, settings(0, false, 0));
  // A total of exactly INT64_MAX still fits, so only figures past it give none.
  ASSERT_TRUE(largest);
  EXPECT_EQ(largest->total_cents, INT64_MAX);
  const struct {
    int64_t subtotal, tip;
    FinancialSettings settings;
  } too_large[] = {
      {320, INT64_MAX, settings(0, false, 0)},
      {INT64_MAX, 1, settings(0, false, 0)},
      {INT64_MAX / 2 + 1, 0, settings(0, false, 10000)},  // the service charge doubles it
      {INT64_MAX / 2 + 1, 0, settings(10000, false, 0)},  // so does the tax
      {100000, 0, settings(INT64_MAX, false, 0)},
      {100000, 0, settings(0, false, INT64_MAX)},
      // A hand-edited negative rate: the tax alone is too large, the total would fit.
      {1'000'000'000'000'000, 0, settings(-9999, true, 0)},
      {6'000'000'000'000'000'000, 0, settings(-20000, false, 0)},
  };
  // Each of these has a step whose value passes INT64_MAX, and a result must not be returned with
  // that step cut short.
  for (const auto& c : too_large)
    EXPECT_EQ(compute_totals(c.subtotal, 0, c.tip, c.settings), std::nullopt)
        << c.subtotal << " " << c.tip;
}

// Only the unit price and quantity are set; the rest of the line keeps its defaults.
OrderLine line(int64_t price_cents, uint32_t quantity) {
  OrderLine l;
  l.item.price_cents = price_cents;
  l.quantity = quantity;
  return l;
}

TEST(OrderSubtotal, SumsUnitPriceTimesQuantity) {
  EXPECT_EQ(order_subtotal({}), 0);
  EXPECT_EQ(order_subtotal({line(250, 3), line(1000, 1), line(0, 7)}), 1750);
  // Beyond any real order, but no overflow.
  EXPECT_EQ(order_subtotal({line(10'000'000, UINT32_MAX)}), int64_t{10'000'000} * UINT32_MAX);
  EXPECT_EQ(order_subtotal({line(INT64_MAX, 1)}), INT64_MAX);
  // One cent past INT64_MAX in the running sum gives none rather than wrapping.
  EXPECT_EQ(order_subtotal({line(INT64_MAX, 1), line(1, 1)}), std::nullopt);
  // The first line's product alone passes INT64_MAX, so the later negative line cannot bring it
  // back.
  EXPECT_EQ(order_subtotal({line(INT64_MAX, 2), line(-1, 1)}), std::nullopt);
}

// Traced for {2, 0, 1}: 2 × 250 + 0 × 1000 + 1 × 400 = 900.
TEST(PickedSubtotal, CountsOnlyLinesThatHaveAPickedQuantity) {
  const std::vector<OrderLine> cart = {line(250, 3), line(1000, 1), line(400, 2)};
  const struct {
    std::vector<uint32_t> picked;
    std::optional<int64_t> expected;
  } cases[] = {
      {{}, 0},
      {{0, 0, 0}, 0},
      {{2, 0, 1}, 900},
      {{3, 1}, 1750},           // fewer quantities than lines: the rest count as 0
      {{1, 1, 1, 5, 9}, 1650},  // quantities beyond the cart are ignored
  };
  for (const auto& c : cases)
    EXPECT_EQ(picked_subtotal(cart, c.picked), c.expected) << c.picked.size();
}

}  // namespace

// The limit is the share of the subtotal a staff member may give off; the products are past 64
// bits for the largest subtotals.
TEST(StaffDiscountLimit, AtTheLimitPassesAndOneCentMoreDoesNot) {
  // With 2000 bps the limit is a fifth, so for 1000 the largest discount is 200 and 201 fails.
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  const struct {
    int64_t subtotal, discount, limit_bps;
    bool within;
  } cases[] = {
      {1000, 200, 2000, true},      {1000, 201, 2000, false},
      {1000, 0, 0, true},           {1000, 1, 0, false},
      {0, 500, 2000, true},         {1000, 1000, 10000, true},
      {1000, 1001, 10000, false},   {5'000'000'000'000'000, 100, 2000, true},
      {kMax, kMax / 5, 2000, true}, {kMax, kMax / 5 + 1, 2000, false},
      {kMax, kMax, 10000, true},
  };
  // The operands are printed on failure, since several rows share a subtotal.
  for (const auto& c : cases)
    EXPECT_EQ(within_staff_discount_limit(c.subtotal, c.discount, c.limit_bps), c.within)
        << c.subtotal << " " << c.discount << " " << c.limit_bps;
}
