#pragma once

#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/qt/reconciler.h"
#include "ui/qt/runtime.h"

// A shown 1280 × 800 window that mounts element trees, for timing builds and patches.
struct Host {
  ui::qt::Sink sink = [](ui::ErasedMessage) {};
  ui::qt::Reconciler reconciler{&sink};
  QWidget window;
  Host() {
    new QVBoxLayout(&window);
    window.resize(1280, 800);
    window.show();
  }
  std::unique_ptr<ui::qt::Mounted> mount(const ui::NodePtr& n) {
    auto m = reconciler.build(n);
    window.layout()->addWidget(m->widget);
    return m;
  }
  // What the event loop does after a redraw before the user sees it: the layout pass, the
  // posted shows and paints, and the deletion of replaced widgets.
  static void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

// A benchmark program's main: Qt offscreen unless told otherwise.
inline int run_benchmarks(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ui::qt::Application app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
