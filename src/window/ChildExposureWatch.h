#pragma once

#include <QObject>

class QWidget;
class QWindow;

// Qt 6.4's Wayland platform exposes a native child window only when the
// child's geometry changes after the compositor has configured the top-level
// window. Shown at an unchanged size (first shown without a resize, or shown
// again after hiding) the child would stay unexposed and never get a frame.
// This watch shows the child's container anew in that case; it belongs to the
// container and does nothing on other platforms.
class ChildExposureWatch : public QObject {
  public:
    ChildExposureWatch(QWidget* container, QWindow* child);
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool NeedsShowingAnew() const;
    void ShowAnew();
    QWidget* container_;
    QWindow* child_;
    QWindow* topLevel_ = nullptr;
};
