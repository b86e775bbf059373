// The report screen with a loaded report of 50 recent sales, 100 audit rows and 10 best
// sellers: one changed input patched into the live widgets, against building the screen's
// widgets from scratch. Both sides run through the layout pass that follows, in windows of
// their own.

#include <benchmark/benchmark.h>

#include <string>

#include "app_bench.h"
#include "day_of_sales.h"

namespace {

App report_screen() {
  App app = admin_on(Screen::Report);
  app.report = day_of_sales::report();
  return app;
}

// Building the whole screen's widgets from its view in a window of their own and laying them
// out, then dropping them.
void rebuild(Host& fresh, const App& app) {
  auto built = fresh.mount(view(app, app.main_window).share());
  Host::settle();
  delete built->widget;
}

// A keystroke in the refund dialog's amount over the loaded report.
void BM_RefundAmountKeystroke(benchmark::State& state) {
  App app = report_screen();
  app.refund_dialog = RefundDialog{.sale_id = 1250, .total_cents = 1'250, .amount_text = "12.5"};
  bool typed = false;
  patch_against_rebuild(state, "keystroke", app, [&] {
    typed = !typed;
    return Message::RefundAmountChanged{typed ? "12.50" : "12.5"};
  });
}
BENCHMARK(BM_RefundAmountKeystroke)->Unit(benchmark::kMillisecond)->Iterations(40);

// An export's result arriving: only the export line changes.
void BM_ExportResultLine(benchmark::State& state) {
  App app = report_screen();
  bool saved = false;
  patch_against_rebuild(state, "export_line", app, [&] {
    saved = !saved;
    app.busy = true;
    return Message::ExportDone{saved ? Result<std::string>("/tmp/sales-1.csv")
                                     : tl::unexpected(std::string("disk full"))};
  });
}
BENCHMARK(BM_ExportResultLine)->Unit(benchmark::kMillisecond)->Iterations(40);

// "Refresh" bringing one new sale: every recent sale moves down a row, so each row's texts
// change in place, and an audit row is added.
void BM_RefreshWithOneNewSale(benchmark::State& state) {
  App app = report_screen();
  const ReportData before = *app.report;
  ReportData after = before;
  RecentSale newest = after.recent_sales.front();
  newest.id += 1;
  after.recent_sales.insert(after.recent_sales.begin(), newest);
  after.recent_sales.pop_back();
  after.audit_log.insert(after.audit_log.begin(), after.audit_log.front());
  after.audit_log.pop_back();
  bool refreshed = false;
  patch_against_rebuild(state, "refresh", app, [&] {
    refreshed = !refreshed;
    app.busy = true;
    return Message::ReportLoaded{refreshed ? after : before};
  });
}
BENCHMARK(BM_RefreshWithOneNewSale)->Unit(benchmark::kMillisecond)->Iterations(40);

// The element tree alone, beside building and laying out its widgets: where a rebuild's time
// goes.
void BM_ReportViewBesideItsWidgets(benchmark::State& state) {
  Host fresh;
  App app = report_screen();
  run_side_by_side(
      state, "view_only", [&] { benchmark::DoNotOptimize(view(app, app.main_window)); }, "rebuild",
      [&] { rebuild(fresh, app); });
}
BENCHMARK(BM_ReportViewBesideItsWidgets)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
  return run_benchmarks(argc, argv);
}
