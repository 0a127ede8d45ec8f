// The application object of both programs: its title, hints switch and help file, the guard
// that turns an exception leaving an event handler into the error box, and the one way to
// end a run (the main window's close path), which SIGTERM and the end of the desktop session
// take as well.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/messages.h"

class QSocketNotifier;

namespace platform {

class Application : public QApplication {
    Q_OBJECT

  public:
    // Only one may exist. Closing the last window does not quit: the main window's close
    // handler ends the run.
    Application(int& argc, char** argv);
    ~Application() override;

    // The running application object, or null (for instance before it is made).
    static Application* Instance();

    void SetTitle(const std::string& title) { title_ = title; }
    const std::string& Title() const { return title_; }
    // While off, no tool tips are shown anywhere.
    void SetShowHints(bool on) { showHints_ = on; }
    bool ShowHints() const { return showHints_; }
    // Bare file name of the help page in the program folder.
    void SetHelpFile(const std::string& name) { helpFile_ = name; }
    const std::string& HelpFile() const { return helpFile_; }

    // The boxes the program shows; the real ones until a test puts others in (the caller
    // keeps ownership and must restore the real ones with nullptr before freeing its own).
    Messages& messages() { return *messages_; }
    void SetMessages(Messages* messages);

    // What ends a run: the main window's close. SIGTERM, SIGINT, SIGHUP and the session's
    // end run it; without one they quit the event loop. A second SIGTERM or SIGINT that comes
    // while the first has not been carried out ends the program at once, whatever event loop
    // (a box, a dialog, a wait) took the first. SIGPIPE is ignored: a write to a pipe or
    // socket whose reader has gone fails with EPIPE, which the writer reports.
    void SetCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }
    void RequestClose();
    // The user has answered a close by keeping the program (a failed write, "quit without
    // saving?" answered No): a further signal asks again instead of ending the program.
    void CloseRefused();

    // Runs an event handler; an exception leaving it is shown in the error box and the
    // program goes on. Returns false when the handler threw.
    bool Guard(const std::function<void()>& handler);
    void ShowException(std::exception_ptr error);

    // Lets pending events run; the hook handed to the store and the network components.
    static void ProcessMessages();
    static std::function<void()> ProcessMessagesHook() { return &Application::ProcessMessages; }

    // The window whose key, mouse or drop input is being handled: the window that raises a
    // box from inside that handler. Null outside such handlers and for menus, which close
    // before their command runs.
    QWidget* InputWindow() const { return inputWindow_; }

    // The last net: an exception from any event handler that no Guard caught.
    bool notify(QObject* receiver, QEvent* event) override;

  private:
    void InstallSignalHandlers();
    void OnSignal();

    std::string title_;
    std::string helpFile_;
    bool showHints_ = true;
    std::unique_ptr<Messages> ownMessages_;
    Messages* messages_ = nullptr;
    std::function<void()> closeHandler_;
    QSocketNotifier* signalNotifier_ = nullptr;
    QPointer<QWidget> inputWindow_;
};

// Guard on the running application; slots call this around their work. Without an
// application object the exception is written to stderr.
bool Guard(const std::function<void()>& handler);

// Shows an information box once the running handler has returned to the event loop: for
// what is learnt in the middle of an operation, which a box must not hold up.
void InformLater(const std::string& text);
// The same with the error box.
void ErrorLater(const std::string& text);

// Has a window of its own that is no dialog by kind (Power Search, which has no parent) shown
// as the dialogs are: wholly on the screen, each of its buttons with an Alt letter.
void ShowAsDialog(QWidget& window);

// The message an exception carries, as the error box shows it.
std::string MessageOf(std::exception_ptr error);

}  // namespace platform
