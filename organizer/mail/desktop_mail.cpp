#include "organizer/mail/desktop_mail.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include "common/text_decoding.h"
#include "netcomp/mail_fields.h"
#include "platform/application.h"

bool DesktopMailAvailable() {
    return !QStandardPaths::findExecutable(kDesktopMailProgram).isEmpty();
}

QStringList DesktopMailArguments(const std::string& to, const std::string& subject,
                                 const std::string& body) {
    if (netcomp::HasControlCharacter(to) || (!to.empty() && to.front() == '-')) return {};
    QStringList arguments{"--utf8", "--subject", common::TextFromBytes(subject), "--body",
                          common::TextFromBytes(body)};
    if (!to.empty()) arguments << common::TextFromBytes(to);
    return arguments;
}

bool HandToDesktopMail(const QStringList& arguments, std::chrono::milliseconds patience) {
    if (arguments.isEmpty()) return false;
    auto* process = new QProcess();
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(kDesktopMailProgram, arguments);
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (process->state() != QProcess::NotRunning && waited.elapsed() < patience.count()) {
        process->waitForFinished(20);
        platform::Application::ProcessMessages();
    }
    if (process->state() != QProcess::NotRunning) {
        // Freed once it ends, without stopping it.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool sent = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return sent;
}
