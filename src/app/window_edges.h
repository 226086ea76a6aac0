#pragma once

#include <QObject>

class QWidget;

// Lets a frameless window be resized by pressing near its edges: the press starts the
// system's resize. Watches the view's own widget and the child that gets the mouse.
class WindowEdges : public QObject {
public:
  explicit WindowEdges(QWidget& window);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget& window_;
};
