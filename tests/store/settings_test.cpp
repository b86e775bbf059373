/*
 * Drives save_general_settings and save_financial_settings against a store seeded with one
 * restaurant row, checking for each input either the exact stored columns or the exact error text.
 * Before every call the fixture's stored() snapshot of the restaurant, pos_settings and
 * financial_settings tables is taken, so a refused save is shown to leave all three untouched.
 * Inputs with two faults fix the order in which the field checks run, because only the earlier
 * check's message may be reported.
 */
#include "database/settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "models/settings.h"
#include "store/sql_dump.h"
#include "store/store_fixture.h"

namespace {

class SettingsTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // Seeded so every save has an existing restaurant row to replace; each accepted general case
    // expects exactly one row, still with id 1, afterwards.
    exec("INSERT INTO restaurant (id, name, phone) VALUES (1, 'Old Name', '020 1')");
  }
  // Every row of the three settings tables as text, compared by value before and after a refused
  // save.
  std::vector<std::string> stored() {
    auto c = open();
    auto out = sql_dump::rows(c, "restaurant");
    for (const auto& t : {"pos_settings", "financial_settings"})
      for (auto& r : sql_dump::rows(c, t)) out.push_back(r);
    return out;
  }
};

struct GeneralCase {
  const char* what;
  std::string name, phone, host;
  uint16_t port;
  std::optional<std::string> error;  // none: saved
  // Expected quote()-formatted rows, id|name|phone and id|host|port; unused when error is set.
  std::string stored_restaurant, stored_printer;
};

// The cases with two faults fix the check order: name first, then phone, then port.
TEST_F(SettingsTest, GeneralSettingsAreCheckedInOrderAndStoredTrimmed) {
  const std::string phone40(40, '7');
  const std::vector<GeneralCase> cases = {
      {"host of spaces stores NULL",
       " Lao Kitchen ",
       " 020 5555 ",
       "   ",
       9100,
       {},
       "1|'Lao Kitchen'|'020 5555'",
       "1|NULL|9100"},
      {"host trimmed", "K", "", "  10.0.0.5 ", 65535, {}, "1|'K'|''", "1|'10.0.0.5'|65535"},
      {"phone of 40 after trimming",
       "K",
       "  " + phone40 + " ",
       "::1",
       1,
       {},
       "1|'K'|'" + phone40 + "'",
       "1|'::1'|1"},
      {"phone of 41", "K", phone40 + "8", "h", 9100, "Restaurant phone cannot exceed 40 characters",
       "", ""},
      {"port 0", "K", "", "h", 0, "Printer port must be between 1 and 65535", "", ""},
      {"empty name before a bad port", "  ", "", "h", 0, "Restaurant name is required", "", ""},
      {"empty name before a long phone", "  ", phone40 + "8", "h", 9100,
       "Restaurant name is required", "", ""},
      {"long phone before a bad port", "K", phone40 + "8", "h", 0,
       "Restaurant phone cannot exceed 40 characters", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = stored();
    const auto out = save_general_settings(path_, c.name, c.phone, c.host, c.port);
    EXPECT_EQ(out.printer_host, c.host);
    EXPECT_EQ(out.printer_port, c.port);
    if (c.error) {
      ASSERT_FALSE(out.result);
      EXPECT_EQ(out.result.error(), *c.error);
      EXPECT_EQ(stored(), before);
      continue;
    }
    ASSERT_TRUE(out.result) << out.result.error();
    auto conn = open();
    // quote() tells a NULL host apart from text; a host of only spaces trims to nothing and is
    // stored as NULL.
    EXPECT_EQ(sql_dump::texts(conn,
                              "SELECT id || '|' || quote(name) || '|' || quote(phone) FROM "
                              "restaurant"),
              std::vector{c.stored_restaurant});
    EXPECT_EQ(sql_dump::texts(conn,
                              "SELECT id || '|' || quote(printer_host) || '|' || "
                              "printer_port FROM pos_settings"),
              std::vector{c.stored_printer});
  }
}

TEST_F(SettingsTest, FieldChecksComeBeforeAnyConnection) {
  // A path whose folder does not exist: opening it would fail with the engine's text.
  const std::string nowhere = (dir_ / "missing" / "q.db").string();
  EXPECT_EQ(save_general_settings(nowhere, "", "", "", 0).result.error(),
            "Restaurant name is required");
  EXPECT_EQ(save_general_settings(nowhere, "K", "", "", 0).result.error(),
            "Printer port must be between 1 and 65535");
  EXPECT_EQ(save_financial_settings(nowhere, {.tax_rate_bps = -1}).error(),
            "Rates must be between 0% and 100%");
  // Each save failed on a field and not with an engine message, and the missing folder was never
  // created.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}

struct RateCase {
  const char* what;
  // Positional fields in order tax_rate_bps, tax_inclusive, service_charge_bps,
  // staff_discount_limit_bps, as the stored check below reads them.
  FinancialSettings settings;
  bool accepted;
};

TEST_F(SettingsTest, EveryRateMustLieBetweenNoneAndAll) {
  // Rates are basis points, so 10000 is 100% and the highest accepted; each rate is pushed one
  // past either end while the others stay valid.
  const std::vector<RateCase> cases = {
      {"all at 10000", {10000, true, 10000, 10000}, true}, {"zeros", {0, false, 0, 0}, true},
      {"tax 10001", {10001, false, 0, 0}, false},          {"tax -1", {-1, false, 0, 0}, false},
      {"service 10001", {0, false, 10001, 0}, false},      {"service -1", {0, false, -1, 0}, false},
      {"limit 10001", {0, false, 0, 10001}, false},        {"limit -1", {0, false, 0, -1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = stored();
    const auto out = save_financial_settings(path_, c.settings);
    if (!c.accepted) {
      EXPECT_EQ(error_of(out), "Rates must be between 0% and 100%");
      EXPECT_EQ(stored(), before);
      continue;
    }
    ASSERT_TRUE(out) << out.error();
    // An accepted save returns exactly the settings it was given, and row id 1 holds them with
    // tax_inclusive stored as 1 or 0.
    EXPECT_EQ(*out, c.settings);
    const auto& s = c.settings;
    EXPECT_EQ(value<std::string>("SELECT tax_rate_bps || '|' || tax_inclusive || '|' || "
                                 "service_charge_bps || '|' || staff_discount_limit_bps FROM "
                                 "financial_settings WHERE id = 1"),
              std::to_string(s.tax_rate_bps) + "|" + (s.tax_inclusive ? "1" : "0") + "|" +
                  std::to_string(s.service_charge_bps) + "|" +
                  std::to_string(s.staff_discount_limit_bps));
  }
}

}  // namespace
