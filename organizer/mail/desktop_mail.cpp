/*
 * Turns an address, a subject and a body into one ASCII argument, then runs the mail program with
 * it as a child process. DesktopMailUri does the text work and HandToDesktopMail the process work;
 * neither looks at the URI's length, so a caller compares it with kLongestProgramArgument between
 * the two. TooLongForDesktopMail only words the message for that case.
 */
#include "organizer/mail/desktop_mail.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

#include "common/text_decoding.h"
#include "netcomp/mail_fields.h"
#include "platform/application.h"

bool DesktopMailAvailable() {
    return !QStandardPaths::findExecutable(kDesktopMailProgram).isEmpty();
}

namespace {

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string PercentEncoded(std::string_view text, std::string_view alsoKept = {}) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Unsigned, because a negative char would give an index outside kHex below. Byte 0xC3
        // becomes "%C3": 0xC3 >> 4 is 12, "C", and 0xC3 & 0xF is 3.
        const auto byte = static_cast<unsigned char>(c);
        if (Unreserved(byte) || alsoKept.find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

// CR LF and a lone CR become LF, as mail programs take a mailto body's line ends.
std::string WithLfLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // Steps over the LF of a CR LF pair, so "a\r\nb" gives one LF while "\r\r" gives two.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool PlainAddress(std::string_view to) {
    // front() needs at least one character; an empty address is allowed and goes on to the next
    // test.
    if (!to.empty() && to.front() == '-') return false;
    return to.find_first_of("?&%,;#<> ") == std::string_view::npos &&
           !netcomp::HasControlCharacter(to);
}

}  // namespace

std::optional<std::string> DesktopMailUri(const std::string& to, const std::string& subject,
                                          const std::string& body) {
    if (!PlainAddress(to)) return std::nullopt;
    // Subject and body as UTF-8 by the program's one text rule, which the mail program takes
    // the percent-encoded bytes for.
    return "mailto:" + PercentEncoded(to, "@") +
           "?subject=" + PercentEncoded(common::Utf8FromBytes(subject)) +
           "&body=" + PercentEncoded(WithLfLineEnds(common::Utf8FromBytes(body)));
}

// The limit counts the closing NUL, so the message names one byte less: 32 * 4096 - 1, shown as
// 131,071.
std::string TooLongForDesktopMail(std::size_t uriBytes) {
    return "The document is too long to hand to the desktop's mail program: as a mailto link it "
           "takes " +
           QLocale(QLocale::English).toString(static_cast<qulonglong>(uriBytes)).toStdString() +
           " bytes, and a program can be given at most " +
           QLocale(QLocale::English)
               .toString(static_cast<qulonglong>(kLongestProgramArgument - 1))
               .toStdString() +
           " bytes in one argument. \"Internal E-Mail to...\" sends it by SMTP.";
}

bool HandToDesktopMail(const std::string& uri, std::chrono::milliseconds patience) {
    // On the heap and without a parent, since the process may outlive this call; each way out
    // deletes it or arranges for that.
    auto* process = new QProcess();
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // The URI is ASCII only: nothing in it depends on the locale xdg-email runs in.
    process->start(kDesktopMailProgram, {QString::fromStdString(uri)});
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (process->state() != QProcess::NotRunning && waited.elapsed() < patience.count()) {
        // Waits in slices of at most 20 ms, so that pending events run in between and the patience
        // is checked again.
        process->waitForFinished(20);
        platform::Application::ProcessMessages();
    }
    if (process->state() != QProcess::NotRunning) {
        // Freed once it ends, without stopping it.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    // The exit code means something only after a normal exit, so a crash counts as a failure
    // whatever the code.
    const bool sent = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return sent;
}
