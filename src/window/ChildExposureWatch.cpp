/*
 * Waits for the container's top-level widget to be shown, then watches its native window's expose
 * events, and hides and shows the container when the child is visible but still unexposed.
 */
#include "ChildExposureWatch.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

ChildExposureWatch::ChildExposureWatch(QWidget* container, QWindow* child)
    : QObject(container), container_(container), child_(child) {
    if (QGuiApplication::platformName().startsWith("wayland"))
        container->window()->installEventFilter(this);
}

bool ChildExposureWatch::eventFilter(QObject* watched, QEvent* event) {
    // The top-level native window exists once the top-level widget is shown.
    if (event->type() == QEvent::Show && watched == container_->window() && !topLevel_) {
        topLevel_ = container_->window()->windowHandle();
        topLevel_->installEventFilter(this);
    }
    if (event->type() == QEvent::Expose && watched == topLevel_ && NeedsShowingAnew())
        QMetaObject::invokeMethod(this, &ChildExposureWatch::ShowAnew, Qt::QueuedConnection);
    return false;
}

// Needs topLevel_ set; eventFilter ensures it by comparing the watched object first.
bool ChildExposureWatch::NeedsShowingAnew() const {
    return topLevel_->isExposed() && child_->isVisible() && !child_->isExposed();
}

void ChildExposureWatch::ShowAnew() {
    // A resize in the meantime may have exposed the child already.
    if (!NeedsShowingAnew())
        return;
    // Hiding comes first because show() does nothing on a widget already visible.
    container_->hide();
    container_->show();
}
