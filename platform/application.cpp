#include "platform/application.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <cstdio>

#include "platform/keyboard_menu.h"
#include "platform/mnemonics.h"
#include "platform/qt_messages.h"
#include "platform/resources_init.h"
#include "platform/screen_fit.h"
#include "platform/title_width.h"

#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

// The ends of a run, for whoever follows one (QT_LOGGING_RULES="corrim.end.debug=true").
Q_LOGGING_CATEGORY(lcEnd, "corrim.end", QtInfoMsg)

namespace platform {
namespace {

// The write end is used from the signal handler, the read end by the notifier. A process
// has one application object, so one pair serves.
int gSignalPipe[2] = {-1, -1};
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Set by a signal whose close has not been carried out yet; a second SIGTERM or SIGINT that
// finds it set means the program is stuck (or its close waits for something that does not
// end), and ends it as if no handler were installed.
volatile sig_atomic_t gEndPending = 0;

extern "C" void OnEndSignal(int signal) {
    if (gEndPending != 0 && (signal == SIGTERM || signal == SIGINT)) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    gEndPending = 1;
    int saved = errno;
    char byte = static_cast<char>(signal);
    [[maybe_unused]] ssize_t n = ::write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

// Input by which the user acts on a window, so that a box raised from its handler belongs there.
bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

constexpr const char* kShownAsDialog = "corrimShownAsDialog";

// A dialog, box or other window that belongs to another window; not a menu or tip.
bool IsTransient(const QWidget& window) {
    if (window.property(kShownAsDialog).toBool()) return true;
    switch (window.windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Desktop:
            return false;
        default:
            return window.parentWidget() != nullptr || window.windowType() == Qt::Dialog;
    }
}

}  // namespace

std::string MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    InitResources();
    setQuitOnLastWindowClosed(false);
    // A write to a FIFO, pipe or socket whose reader went away must fail with EPIPE rather
    // than end the program.
    ::signal(SIGPIPE, SIG_IGN);
    ownMessages_ = std::make_unique<QtMessages>([this] { return title_; });
    messages_ = ownMessages_.get();
    InstallSignalHandlers();
#ifndef QT_NO_SESSIONMANAGER
    connect(this, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { RequestClose(); });
#endif
}

Application::~Application() {
    if (signalNotifier_ != nullptr) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        for (int s : kEndSignals) ::sigaction(s, &action, nullptr);
        delete signalNotifier_;
        ::close(gSignalPipe[0]);
        ::close(gSignalPipe[1]);
        gSignalPipe[0] = gSignalPipe[1] = -1;
    }
}

Application* Application::Instance() {
    return qobject_cast<Application*>(QCoreApplication::instance());
}

void Application::SetMessages(Messages* messages) {
    messages_ = messages != nullptr ? messages : ownMessages_.get();
}

void Application::InstallSignalHandlers() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalPipe) != 0) {
        std::perror("socketpair");
        return;
    }
    signalNotifier_ = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read);
    connect(signalNotifier_, &QSocketNotifier::activated, this, [this] { OnSignal(); });
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kEndSignals) ::sigaction(s, &action, nullptr);
}

void Application::OnSignal() {
    char bytes[16];
    while (::read(gSignalPipe[0], bytes, sizeof bytes) > 0) {
    }
    // The mark stays until the close has been carried out or the user has kept the program:
    // a loop that takes the signal and defers the close (a running operation, a box) must not
    // make the next signal look like a first one.
    qCDebug(lcEnd, "a termination signal asks for a close");
    RequestClose();
}

void Application::CloseRefused() {
    gEndPending = 0;
}

void Application::RequestClose() {
    if (closeHandler_) {
        Guard(closeHandler_);
    } else {
        quit();
    }
}

bool Application::Guard(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}

void Application::ShowException(std::exception_ptr error) {
    std::string message = MessageOf(error);
    // Also kept in the session's log, where a box that was closed unread can be looked up.
    std::fprintf(stderr, "%s: %s\n", title_.c_str(), message.c_str());
    try {
        messages_->Error(message);
    } catch (...) {
        // The box itself failed; the message must not be lost, nor escape into Qt.
        std::fprintf(stderr, "%s\n", message.c_str());
    }
}

void Application::ProcessMessages() {
    // Repaints, timers and the rest, but no key or mouse input: a command the user gives
    // must not run inside the operation that is reporting its progress.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (!showHints_ && event->type() == QEvent::ToolTip) return true;
    QPointer<QWidget> outerInput = inputWindow_;
    auto* widget = receiver->isWidgetType() ? static_cast<QWidget*>(receiver) : nullptr;
    const bool input =
        widget != nullptr && IsInput(event->type()) && widget->window()->windowType() != Qt::Popup;
    if (input) inputWindow_ = widget->window();
    // Before the window maps, and before a box sizes itself in its own show handler.
    if (widget != nullptr && event->type() == QEvent::Show && widget->isWindow()) {
        KeepTitleWhole(*widget);
        // Every button of a dialog or box can be reached with an Alt letter of its own.
        if (!event->spontaneous() && IsTransient(*widget)) AssignMnemonics(*widget);
    }
    // Shift+F10 does what the Menu key does, in every window of both programs.
    if (widget != nullptr && event->type() == QEvent::KeyPress &&
        AsksForPopupMenu(*static_cast<QKeyEvent*>(event)) &&
        widget->window()->windowType() != Qt::Popup) {
        OpenPopupMenuFromKeyboard(*widget->window());
        return true;
    }
    struct Restore {
        QPointer<QWidget>& target;
        QPointer<QWidget> value;
        bool active;
        ~Restore() {
            if (active) target = value;
        }
    } restore{inputWindow_, outerInput, input};
    const QPointer<QWidget> shown = event->type() == QEvent::Show ? widget : nullptr;
    try {
        const bool done = QApplication::notify(receiver, event);
        // Every dialog and box opens wholly on a screen, its title bar too, wherever its
        // window stands: after its own show handler has placed it beside its window.
        if (shown != nullptr && !event->spontaneous() && shown->isWindow() && IsTransient(*shown)) {
            KeepOnScreen(*shown);
        }
        return done;
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}

namespace {

void ShowLater(const std::string& text, void (Messages::*show)(const std::string&)) {
    Application* app = Application::Instance();
    if (app == nullptr) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    QMetaObject::invokeMethod(
        app,
        [text, show] {
            if (Application* running = Application::Instance()) (running->messages().*show)(text);
        },
        Qt::QueuedConnection);
}

}  // namespace

void ShowAsDialog(QWidget& window) {
    window.setProperty(kShownAsDialog, true);
}

void InformLater(const std::string& text) {
    ShowLater(text, &Messages::Inform);
}

void ErrorLater(const std::string& text) {
    ShowLater(text, &Messages::Error);
}

bool Guard(const std::function<void()>& handler) {
    if (Application* app = Application::Instance()) return app->Guard(handler);
    try {
        handler();
        return true;
    } catch (...) {
        std::fprintf(stderr, "%s\n", MessageOf(std::current_exception()).c_str());
        return false;
    }
}

}  // namespace platform
