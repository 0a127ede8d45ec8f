// What the network component tests share: a clock moved by hand, a loopback server run on a
// thread of the test, and the notice loop with the pump hook a program would give.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "netcomp/clock.h"
#include "netcomp/posix_winsock.h"
#include "netcomp/reactor.h"
#include "netcomp/wait_env.h"
#include "netcomp/winsock_api.h"

namespace netcomp::test {

using namespace std::chrono_literals;

class ManualClock : public MonotonicClock {
  public:
    std::chrono::milliseconds Elapsed() const override { return now_; }
    void Advance(std::chrono::milliseconds by) { now_ += by; }

  private:
    std::chrono::milliseconds now_{0};
};

// A TCP server on 127.0.0.1 that serves one connection on its own thread: it reads the
// request up to and including the first CR LF, then hands the connection to `serve`.
class LoopbackServer {
  public:
    using Serve = std::function<void(int connection)>;

    explicit LoopbackServer(Serve serve) : serve_(std::move(serve)) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 1) != 0) {
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        close(listener_);
    }

    int Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    // What the client sent before the server answered; read after the exchange.
    std::string Request() const {
        while (!requestDone_) std::this_thread::sleep_for(1ms);
        return request_;
    }
    // Whether the request has come, without waiting for it.
    bool HasRequest() const { return requestDone_; }
    // True while the test has not finished: lets a serve function hold a connection open.
    bool Stopping() const { return stop_; }

    static void SendAll(int connection, const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n =
                send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

  private:
    void Run() {
        int connection = -1;
        while (!stop_ && connection < 0) {
            pollfd ready{listener_, POLLIN, 0};
            if (poll(&ready, 1, 20) > 0) connection = accept(listener_, nullptr, nullptr);
        }
        if (connection < 0) return;
        char c;
        while (!stop_ && request_.find("\r\n") == std::string::npos) {
            pollfd ready{connection, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0) continue;
            if (recv(connection, &c, 1, 0) != 1) break;
            request_ += c;
        }
        requestDone_ = true;
        if (!stop_) serve_(connection);
        close(connection);
    }

    Serve serve_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> requestDone_{false};
    std::string request_;
};

// A port on 127.0.0.1 that nothing listens on: bound, then closed again.
inline int ClosedLoopbackPort() {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

// The notice loop, the built-in provider and a pump that runs the loop, as the program
// wires them. With a manual clock every pass of a wait moves time by `step`.
struct NetWiring {
    Reactor reactor;
    WinsockRegistry registry;
    TnkWinsock winsock{registry};
    SteadyClock steady;
    ManualClock manual;
    std::chrono::milliseconds step{0};
    // Called on every pass after the loop has run (a test's stand-in for other events).
    std::function<void()> onPass;

    NetWiring() { RegisterPosixWinsock(registry, reactor); }

    WaitEnv RealTime() {
        return WaitEnv{reactor, steady, [this] { Pass(10ms); }};
    }
    WaitEnv ManualTime(std::chrono::milliseconds perPass) {
        step = perPass;
        return WaitEnv{reactor, manual, [this] { Pass(1ms); }};
    }

  private:
    void Pass(std::chrono::milliseconds wait) {
        reactor.RunOnce(wait);
        manual.Advance(step);
        if (onPass) onPass();
    }
};

}  // namespace netcomp::test
