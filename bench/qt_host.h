#pragma once

#include <memory>

#include <QVBoxLayout>
#include <QWidget>

#include "ui/qt/reconciler.h"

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
};
