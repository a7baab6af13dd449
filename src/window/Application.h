#pragma once
// The application object: runs the event loop and is the one place where an
// exception escaping an event handler is caught and shown to the user.

#include <QApplication>
#include <exception>

class Application : public QApplication {
  public:
    Application(int& argc, char** argv);

    // Shows the message of e in an error box where one can be shown, and as
    // one line on stderr; the program carries on.
    void HandleException(const std::exception& e);

    bool notify(QObject* receiver, QEvent* event) override;

    // Whether an error box can be shown: Qt's widgets paint nothing on a
    // screen of fewer than 15 bits (an 8-bit X server), where a box would
    // wait for an answer nobody can give.
    bool CanShowBoxes() const;

    // Whether a failure was reported during the run: the exit status tells it.
    bool HadFailure() const { return hadFailure_; }

  private:
    bool showingError_ = false;
    bool hadFailure_ = false;
};

// Hands e to the running Application's HandleException; without one, as
// before the application object exists, says it on stderr.
void ShowFailure(const std::exception& e);
void ShowUnknownFailure();

// Runs handler, showing whatever it throws through ShowFailure.
template <typename Handler> void Guarded(Handler&& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowFailure(e);
    } catch (...) {
        ShowUnknownFailure();
    }
}
