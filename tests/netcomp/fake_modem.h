// A pseudo-terminal standing in for a modem's serial port, for the tests of dialling.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace netcomp::test {

// A pseudo-terminal whose slave side is the "modem port"; the test reads from the master side
// what reached the modem. The port starts as a serial port does, with the terminal's output
// processing on (an LF goes out as CR LF): the dialer has to set it raw.
class FakeModem {
  public:
    FakeModem() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        EXPECT_GE(master_, 0);
        grantpt(master_);
        unlockpt(master_);
        termios cooked{};
        tcgetattr(master_, &cooked);
        cfmakeraw(&cooked);
        cooked.c_oflag |= OPOST | ONLCR;
        tcsetattr(master_, TCSANOW, &cooked);
        slavePath_ = ptsname(master_);
        // Keeps the slave side open so that the master never reads a hang-up in between.
        holder_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    ~FakeModem() {
        close(holder_);
        close(master_);
    }
    const std::string& Path() const { return slavePath_; }

    // The modem stops taking bytes: the port's output is suspended, as a modem's flow control
    // does, so that a further write has to wait however fast the terminal layer moves what it
    // holds. Suspended on the port itself, which takes effect before this returns; the
    // dialer's own settings (output processing off) do not resume it.
    void FillUp() {
        const int port = open(slavePath_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(port, 0);
        EXPECT_EQ(tcflow(port, TCOOFF), 0);
        close(port);
    }

    // Everything written so far.
    std::string Drain() {
        std::string got;
        char buffer[256];
        pollfd ready{master_, POLLIN, 0};
        while (poll(&ready, 1, 100) > 0 && (ready.revents & POLLIN)) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

  private:
    int master_ = -1;
    int holder_ = -1;
    std::string slavePath_;
};

}  // namespace netcomp::test
