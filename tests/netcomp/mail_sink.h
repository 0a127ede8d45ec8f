// A real mail server on 127.0.0.1 for the tests of mailing: the sink script (smtp_sink.py, run
// by the system's Python with python3-aiosmtpd) in a folder of its own, which records what
// clients send and refuses marked addresses. SMTP_SINK_PATH names the script.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

extern char** environ;

namespace netcomp::test {

namespace fs = std::filesystem;

inline std::string ReadSinkFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The mail sink script run by the system's Python in a folder of its own; stopped and
// removed with the object.
class MailSink {
  public:
    MailSink() {
        char folder[] = "/tmp/smtp-sink-XXXXXX";
        if (!mkdtemp(folder)) throw std::runtime_error("cannot make the sink's folder");
        folder_ = folder;
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        const std::string script = SMTP_SINK_PATH;
        const std::string where = folder_.string();
        char* argv[] = {const_cast<char*>("/usr/bin/python3"), const_cast<char*>(script.c_str()),
                        const_cast<char*>(where.c_str()), nullptr};
        const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) throw std::runtime_error("cannot start /usr/bin/python3");
        // The first line is the port; a sink that cannot start (python3-aiosmtpd missing)
        // closes the pipe without one.
        std::string line;
        char c;
        pollfd ready{out[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && poll(&ready, 1, 20000) > 0 &&
               read(out[0], &c, 1) == 1) {
            line += c;
        }
        close(out[0]);
        port_ = std::atoi(line.c_str());
        if (port_ <= 0) {
            throw std::runtime_error(
                "the mail sink did not start (is python3-aiosmtpd installed? see "
                "scripts/install-deps)");
        }
    }
    ~MailSink() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    int Port() const { return port_; }
    // Everything clients sent, as it came over the connection.
    std::string Wire() const { return ReadSinkFile(folder_ / "wire.log"); }
    bool HasMessage(int n) const { return fs::exists(folder_ / (std::to_string(n) + ".envelope")); }
    // What the sink kept of message n: "envelope", "eml", "subject", "body" or "date".
    std::string Message(int n, const std::string& part) const {
        return ReadSinkFile(folder_ / (std::to_string(n) + "." + part));
    }

  private:
    fs::path folder_;
    pid_t pid_ = 0;
    int port_ = 0;
};

}  // namespace netcomp::test
