#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <functional>
#include <set>

// On X11 another client may destroy the window (xdotool windowclose, a
// session manager); Qt would then run on for a window that is gone. This
// watch calls onDestroyed once when the X server reports the top-level
// window or its GL child destroyed, and keeps quiet the errors that Qt's own
// tear-down then earns for windows that are no more. It belongs to its
// owner and does nothing on other platforms.
class DestructionWatch : public QObject, public QAbstractNativeEventFilter {
  public:
    DestructionWatch(QObject* owner, std::function<void()> onDestroyed);
    ~DestructionWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    static bool IsOurs(quint32 window);

    std::function<void()> onDestroyed_;
    std::set<quint32> destroyed_; // X ids of our windows that are gone
};
