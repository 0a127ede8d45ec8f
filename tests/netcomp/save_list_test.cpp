// The list writer and the socket's log of sent lines, which goes through it.
#include "netcomp/save_list.h"

#include <gtest/gtest.h>

#include "../common/temp_dir.h"
#include "../fileio/fault_injection_env.h"
#include "fileio/replace_file.h"
#include "net_test_support.h"
#include "netcomp/nk_whois.h"

namespace netcomp::test {
namespace {

std::string Read(const std::string& path) {
    return fileio::ReadWholeFile(fileio::FileEnv::Default(), path, 1 << 20).value_or("<none>");
}

TEST(SaveListTest, EveryLineEndsWithCrLfAndTheFileIsReplacedWhole) {
    TempDir dir;
    const std::string path = dir.File("sent.log");
    SaveListToFile(fileio::FileEnv::Default(), {"first", "", "third"}, path);
    // An empty line still gets its CR LF, hence the two in a row.
    EXPECT_EQ(Read(path), "first\r\n\r\nthird\r\n");
    SaveListToFile(fileio::FileEnv::Default(), {"only"}, path);
    // The second list is shorter, so leftovers of the first would show.
    EXPECT_EQ(Read(path), "only\r\n");
}

TEST(SaveListTest, FailedWriteRaisesAndLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("sent.log");
    SaveListToFile(fileio::FileEnv::Default(), {"kept"}, path);
    fileio::FaultInjectionEnv env;
    // Three bytes are fewer than the first line, so the write breaks off in the middle of the new
    // content.
    env.FailWriteAfterBytes(3);
    EXPECT_THROW(SaveListToFile(env, {"a longer list", "of lines"}, path), fileio::FileSystemError);
    EXPECT_EQ(Read(path), "kept\r\n");
}

TEST(SaveListTest, SocketWritesItsLogOfSentLinesWhenFreed) {
    TempDir dir;
    const std::string path = dir.File("whois.log");
    NetWiring net;
    LoopbackServer server([](int c) { LoopbackServer::SendAll(c, "answer"); });
    {
        TnkWhoIs whois(net.winsock, net.RealTime());
        whois.SetWinsockLoaded(true);
        whois.SetServer(server.Address());
        whois.SetQuery("example.com");
        whois.SetLogFileName(path);
        std::vector<std::string> sent;
        whois.OnLineSent = [&](TnkSocket&, const std::string& line) { sent.push_back(line); };
        whois.Execute();
        EXPECT_EQ(sent, std::vector<std::string>{"example.com"});
        // The exchange is over but the socket still exists, so no log is there yet; it appears
        // when the block ends.
        EXPECT_EQ(Read(path), "<none>");
    }
    EXPECT_EQ(Read(path), "example.com\r\n");
}

}  // namespace
}  // namespace netcomp::test
