#include "Application.h"

#include "Messages.h"
#include "StandardOutput.h"

#include <QMessageBox>
#include <QScreen>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // The menu bar is the window's own: no global menu over D-Bus is looked
    // for, whose thread Qt waits for forever where it cannot start (under a
    // tight limit of memory, say).
    setAttribute(Qt::AA_DontUseNativeMenuBar);
    setApplicationName("TALMIRO");
    setApplicationDisplayName("Projekt TALMIRO");
}

void Application::HandleException(const std::exception& e) {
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
        QMessageBox::critical(activeWindow(), applicationName(), FromLocaleText(e.what()));
    showingError_ = false;
}

bool Application::CanShowBoxes() const {
    return primaryScreen() && primaryScreen()->depth() >= 15;
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    Guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void ShowFailure(const std::exception& e) {
    if (auto* application = dynamic_cast<Application*>(QCoreApplication::instance()))
        application->HandleException(e);
    else
        WriteErrorLine(e.what());
}

void ShowUnknownFailure() {
    ShowFailure(Failure("Application", "Unknown error"));
}
