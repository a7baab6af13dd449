#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSize>
#include <functional>

class QScreen;

// The screens together, in the X server's pixels.
QSize ScreensInPixels(const QScreen& screen);

// On X11 another client may give a window of ours any size the protocol
// holds (xdotool windowsize 32767 32767): Qt would follow with a backing
// store of 4 GiB and a GL frame that its X11 layer aborts on. This watch
// takes such a size away before Qt sees it: where the X server reports a
// window of ours larger than the screens together, it keeps the report from
// Qt and, where the window is still that large (a later size may have been
// given since), asks the server for the screens' size instead and calls
// onTooLarge with the size the window had (width, height in pixels). It
// belongs to its owner and does nothing on other platforms.
class SizeWatch : public QObject, public QAbstractNativeEventFilter {
  public:
    SizeWatch(QObject* owner, std::function<void(int width, int height)> onTooLarge);
    ~SizeWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    std::function<void(int, int)> onTooLarge_;
};
