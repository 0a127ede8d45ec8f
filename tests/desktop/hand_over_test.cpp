#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLocalSocket>
#include <QThread>

#include "../common/temp_dir.h"
#include "bytes_literal.h"
#include "desktop/hand_over_client.h"
#include "desktop/hand_over_macro.h"
#include "desktop/hand_over_server.h"
#include "wait_until.h"

namespace desktop {
namespace {

using Lines = std::vector<std::string>;

// A running instance's server in a fresh folder, recording every macro it accepts.
class HandOverTest : public ::testing::Test {
  protected:
    void Listen(uid_t allowed) {
        server_ = std::make_unique<HandOverServer>(
            allowed, [this](const Lines& lines) { received_.push_back(lines); });
        ASSERT_TRUE(server_->Listen(path_));
    }

    // Sends raw bytes the way a later start does and waits until the server is done with
    // the connection.
    void SendRaw(const QByteArray& bytes) {
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(path_));
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(bytes);
        ASSERT_TRUE(socket.waitForBytesWritten(1000) || socket.bytesToWrite() == 0);
        socket.disconnectFromServer();
        // The server reads in this thread; the connection ends when it has.
        WaitUntil(
            [&] { return socket.state() == QLocalSocket::UnconnectedState && !received_.empty(); },
            1000);
    }

    TempDir dir_;
    std::string path_ = dir_.File("P.0.sock");
    std::unique_ptr<HandOverServer> server_;
    std::vector<Lines> received_;
};

TEST_F(HandOverTest, MacrosOfOneConnectionArriveInOrder) {
    Listen(::geteuid());
    HandOverClient client;
    ASSERT_TRUE(client.Connect(path_, ::geteuid()));
    client.Send(ParametersMacro(TParamPassing::ppOneTurn, {"a", "b c"}));
    client.Send(MacroText({kRestoreCommand}));
    EXPECT_TRUE(client.Finish());
    ASSERT_TRUE(WaitUntil([&] { return received_.size() == 2; }));
    EXPECT_EQ(received_[0], (Lines{"PARAMS", "a", "b c"}));
    EXPECT_EQ(received_[1], (Lines{"RESTORE"}));
}

// A sender that finished while the running instance was too busy to read it (still loading
// at its start, say) is taken when the connection's time runs out, not cut off.
TEST_F(HandOverTest, AMessageThatCameWhileTheServerWasBusyIsTaken) {
    constexpr int kTimeoutMs = 200;
    for (int round = 0; round < 5; ++round) {
        received_.clear();
        server_ = std::make_unique<HandOverServer>(
            ::geteuid(), [this](const Lines& lines) { received_.push_back(lines); }, nullptr,
            kTimeoutMs);
        ASSERT_TRUE(server_->Listen(path_));
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(path_));
        ASSERT_TRUE(socket.waitForConnected(1000));
        // Accepted, then the server's thread is busy past the time while the sender finishes.
        QCoreApplication::processEvents();
        socket.write(ParametersMacro(TParamPassing::ppOneTurn, {"busy"}));
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
        QThread::msleep(kTimeoutMs + 100);
        ASSERT_TRUE(WaitUntil([&] { return !received_.empty(); })) << round;
        EXPECT_EQ(received_.front(), (Lines{"PARAMS", "busy"}));
    }
}

TEST_F(HandOverTest, MessagesUpToTheLimitAreTakenLargerOnesDropped) {
    Listen(::geteuid());
    const std::string big(HandOverServer::kMaxMessageBytes - 10, 'x');
    QByteArray fits = ParametersMacro(TParamPassing::ppSeparate, {big});
    ASSERT_LE(fits.size(), HandOverServer::kMaxMessageBytes);
    SendRaw(fits);
    ASSERT_TRUE(WaitUntil([&] { return received_.size() == 1; }));
    EXPECT_EQ(received_[0], (Lines{"PARAM", big}));

    received_.clear();
    QByteArray tooBig = ParametersMacro(TParamPassing::ppSeparate, {big, "overflow"});
    ASSERT_GT(tooBig.size(), HandOverServer::kMaxMessageBytes);
    SendRaw(tooBig);
    // A small message after it proves the server went on and that the big one never came.
    SendRaw(ParametersMacro(TParamPassing::ppSeparate, {"after"}));
    ASSERT_TRUE(WaitUntil([&] { return !received_.empty(); }));
    EXPECT_EQ(received_, (std::vector<Lines>{{"PARAM", "after"}}));
}

TEST_F(HandOverTest, AnUnfinishedMacroIsDropped) {
    Listen(::geteuid());
    SendRaw(Bytes("PARAMS\r\na\r\n\0PARAMS\r\nhalf"));
    ASSERT_TRUE(WaitUntil([&] { return !received_.empty(); }));
    EXPECT_EQ(received_, (std::vector<Lines>{{"PARAMS", "a"}}));
}

TEST_F(HandOverTest, ConnectionsOfAnotherUserAreClosedUnread) {
    Listen(::geteuid() + 1);
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path_));
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write(ParametersMacro(TParamPassing::ppOneTurn, {"a"}));
    socket.flush();
    EXPECT_TRUE(WaitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_TRUE(received_.empty());
}

TEST_F(HandOverTest, TheClientTalksOnlyToTheUsersOwnServer) {
    Listen(::geteuid());
    HandOverClient toStranger;
    EXPECT_FALSE(toStranger.Connect(path_, ::geteuid() + 1));
    HandOverClient toNobody;
    EXPECT_FALSE(toNobody.Connect(dir_.File("missing.sock"), ::geteuid()));
    EXPECT_FALSE(toNobody.Finish());
}

}  // namespace
}  // namespace desktop
