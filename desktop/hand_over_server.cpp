#include "desktop/hand_over_server.h"

#include <QLocalSocket>
#include <QTimer>
#include <memory>

#include "desktop/hand_over_macro.h"
#include "desktop/peer_credentials.h"

namespace desktop {

HandOverServer::HandOverServer(uid_t allowedUid, MacroHandler handler, QObject* parent,
                               int connectionTimeoutMs)
    : QObject(parent),
      allowedUid_(allowedUid),
      handler_(std::move(handler)),
      connectionTimeoutMs_(connectionTimeoutMs) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] { Accept(); });
}

bool HandOverServer::Listen(const std::string& path) {
    QString name = QString::fromStdString(path);
    QLocalServer::removeServer(name);
    return server_.listen(name);
}

void HandOverServer::Close() {
    server_.close();
}

void HandOverServer::Accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIs(static_cast<int>(socket->socketDescriptor()), allowedUid_)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The sender closes its end after the last macro; only then is the message complete.
        auto received = std::make_shared<QByteArray>();
        auto overflow = std::make_shared<bool>(false);
        auto readMore = [socket, received, overflow] {
            if (*overflow) return;
            received->append(socket->readAll());
            if (received->size() > kMaxMessageBytes) {
                *overflow = true;
                received->clear();
                socket->abort();
            }
        };
        auto finish = [this, socket, received, overflow, readMore] {
            readMore();
            if (*overflow) return;
            QByteArray message = std::move(*received);
            received->clear();
            *overflow = true;  // handled: later signals find nothing to do
            socket->disconnectFromServer();
            for (const QByteArray& macro : SplitMacros(message)) {
                handler_(MacroLines(macro));
            }
        };
        connect(socket, &QLocalSocket::readyRead, socket, readMore);
        connect(socket, &QLocalSocket::readChannelFinished, socket, finish);
        QTimer::singleShot(connectionTimeoutMs_, socket, [socket, overflow, readMore, finish] {
            if (*overflow) return;
            // A sender that finished while this program was too busy to read it (a start
            // that is still loading, say) is read now rather than cut off; only one that
            // is still sending is dropped.
            while (socket->waitForReadyRead(0)) readMore();
            if (!*overflow && socket->state() != QLocalSocket::ConnectedState) finish();
            if (*overflow) return;
            *overflow = true;
            socket->abort();
        });
    }
}

}  // namespace desktop
