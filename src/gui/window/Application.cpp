#include "Application.h"

#include "Messages.h"
#include "StandardOutput.h"

#include <QMessageBox>
#include <QScreen>

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("TALMIRO");
    setApplicationDisplayName("Projekt TALMIRO");
    Application = this;
}

TApplication::~TApplication() {
    Application = nullptr;
}

void TApplication::HandleException(const std::exception& e) {
    // The box runs its own event loop while the timer keeps ticking: a fault
    // that repeats on every frame must not stack up boxes.
    hadFailure_ = true;
    if (showingError_)
        return;
    showingError_ = true;
    // A launcher's log or a terminal gets the message too, and it is the one
    // place to read it where the box cannot be shown or read.
    WriteErrorLine(e.what());
    if (CanShowBoxes())
        QMessageBox::critical(activeWindow(), applicationName(), QString::fromLocal8Bit(e.what()));
    showingError_ = false;
}

void TApplication::HandleUnknownException() {
    HandleException(Failure("Application", "Unknown error"));
}

bool TApplication::CanShowBoxes() const {
    return primaryScreen() && primaryScreen()->depth() >= 15;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    Guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
