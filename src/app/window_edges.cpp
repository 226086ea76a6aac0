/*
 * Starts a system resize on a left press near a window's border, using an event filter that
 * spreads from the window to widgets added later through their ChildAdded events.
 */
#include "window_edges.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int grip = 5;  // px from the edge

// A press at (2, 3) yields left and top together, so a corner resizes both ways.
Qt::Edges edges_at(const QWidget& window, QPoint at) {
  Qt::Edges edges;
  if (at.x() < grip) edges |= Qt::LeftEdge;
  if (at.x() >= window.width() - grip) edges |= Qt::RightEdge;
  if (at.y() < grip) edges |= Qt::TopEdge;
  if (at.y() >= window.height() - grip) edges |= Qt::BottomEdge;
  return edges;
}

}  // namespace

WindowEdges::WindowEdges(QWidget& window) : QObject(&window), window_(window) {
  window.installEventFilter(this);
}

bool WindowEdges::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ChildAdded) {
    QObject* child = static_cast<QChildEvent*>(event)->child();
    if (child->isWidgetType()) child->installEventFilter(this);
  } else if (event->type() == QEvent::MouseButtonPress && !window_.isMaximized()) {
    auto* press = static_cast<QMouseEvent*>(event);
    // The press may come from a child, whose local coordinates are not the window's, so the global
    // position is mapped.
    Qt::Edges edges = edges_at(window_, window_.mapFromGlobal(press->globalPosition().toPoint()));
    if (press->button() == Qt::LeftButton && edges && window_.windowHandle() &&
        window_.windowHandle()->startSystemResize(edges)) {
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
