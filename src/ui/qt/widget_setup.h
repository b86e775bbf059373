#pragma once

#include <QWidget>

#include "ui/node.h"
#include "ui/qt/sink.h"

namespace ui::qt {

struct Mounted;

// A button that shows a plain label draws it itself, centred; a wide one whose label keeps
// to the start holds the label as a child instead.
bool is_label_button(const Node& n);
// Whether a widget built for `a` can be patched into one for `b` once ids are set aside.
bool same_widget_kind(const Node& a, const Node& b);
// Whether a redraw can keep the widget drawn for `a` to show `b`.
bool same_shape(const Node& a, const Node& b);

Qt::Alignment h_align(Align a);
Qt::Alignment v_align(Align a);

// The widget for a node of `kind`, with the layout its children go in; null for a lazy list,
// which the reconciler makes, as it makes the list's cells.
QWidget* create_widget(Kind kind, const Node& n, const Sink* sink);

// By the node's kind: a long list is thousands of widgets, each patched at every redraw. A lazy
// list's rows follow the node as the reconciler applies it, and are retired by it.
void set_node(Kind kind, QWidget* w, NodePtr n);

// The size policy and limits of `m`'s widget, touched only when they change.
void apply_size(Mounted& m, const Node* old, const Node& next);

// Sets what the widget shows of `next` that differs from `old` (none: a new widget); gives
// whether its children are widgets of their own, to be patched in turn.
bool apply_properties(QWidget* w, const Node* old, const Node& n);

}  // namespace ui::qt
