#pragma once

// One operation and its baseline timed alternately in the same loop, so that the machine's
// load drifts over both alike; the means and their ratio become the benchmark's counters.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

template <class F>
double millis(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

template <class Operation, class Baseline>
void run_side_by_side(benchmark::State& state, const std::string& operation_name,
                      Operation operation, const std::string& baseline_name, Baseline baseline) {
  double operation_ms = 0;
  double baseline_ms = 0;
  for (auto _ : state) {
    operation_ms += millis(operation);
    baseline_ms += millis(baseline);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters[operation_name + "_ms"] = operation_ms / n;
  state.counters[baseline_name + "_ms"] = baseline_ms / n;
  state.counters["ratio"] = operation_ms / baseline_ms;
}
