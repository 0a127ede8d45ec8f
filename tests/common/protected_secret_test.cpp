#include "common/protected_secret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "../fileio/fault_injection_env.h"
#include "fileio/replace_file.h"
#include "temp_dir.h"

namespace common {
namespace {

std::string Slurp(const std::string& path) {
    return fileio::ReadWholeFile(fileio::FileEnv::Default(), path, 1024).value_or("");
}

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 0777;
}

class ProtectedSecretTest : public ::testing::Test {
  protected:
    TempDir dir_;
    std::string keyPath_ = SecretKeyPathFor(dir_.File("CV.INI"));
    SecretProtector secrets_{keyPath_};
};

TEST_F(ProtectedSecretTest, ASealedSecretOpensAgainAndShowsNothingOfIt) {
    for (const std::string& secret :
         {std::string("hunter2"), std::string("x"), std::string("pässwörd \t; = [x]"),
          std::string(300, 'a'), std::string("nul\0inside", 10)}) {
        const std::string sealed = secrets_.Protect(secret);
        EXPECT_TRUE(SecretProtector::LooksProtected(sealed));
        // (A one-letter secret may turn up in any text by chance.)
        if (secret.size() > 1) {
            EXPECT_EQ(sealed.find(secret), std::string::npos);
        }
        // A settings value is one line.
        EXPECT_EQ(sealed.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(secrets_.Reveal(sealed), secret);
        // A fresh nonce each time: the same secret never seals to the same text.
        EXPECT_NE(secrets_.Protect(secret), sealed);
    }
    EXPECT_EQ(secrets_.Protect(""), "");
}

TEST_F(ProtectedSecretTest, TheKeyFileIsMadeOnceAndOnlyItsOwnerMayReadIt) {
    EXPECT_FALSE(std::filesystem::exists(keyPath_));
    // Opening needs no key file and makes none.
    EXPECT_EQ(secrets_.Reveal("plain"), "plain");
    EXPECT_FALSE(std::filesystem::exists(keyPath_));

    const std::string sealed = secrets_.Protect("secret");
    EXPECT_EQ(ModeOf(keyPath_), 0600u);
    const std::string key = Slurp(keyPath_);
    ASSERT_EQ(::chmod(keyPath_.c_str(), 0644), 0);
    secrets_.Protect("again");
    EXPECT_EQ(Slurp(keyPath_), key);
    EXPECT_EQ(ModeOf(keyPath_), 0600u);
    // Another protector over the same file opens what this one sealed.
    EXPECT_EQ(SecretProtector(keyPath_).Reveal(sealed), "secret");
}

// Whatever does not open is kept as it is, so nothing stored is lost: a value in the clear
// (also one that merely starts like a sealed one), a damaged one, one sealed under a key
// that is gone.
TEST_F(ProtectedSecretTest, WhatDoesNotOpenIsTakenAsStoredInTheClear) {
    const std::string sealed = secrets_.Protect("secret");
    std::string damaged = sealed;
    // A letter inside the sealed bytes (the last ones before the padding carry unused bits).
    const std::size_t at = damaged.size() / 2;
    damaged[at] = damaged[at] == 'A' ? 'B' : 'A';
    for (const std::string& stored :
         {std::string("clear password"), std::string("$sealed1$"), std::string("$sealed1$!!"),
          std::string("$sealed1$QUJD"), damaged}) {
        EXPECT_EQ(secrets_.Reveal(stored), stored);
    }
    std::filesystem::remove(keyPath_);
    EXPECT_EQ(secrets_.Reveal(sealed), sealed);
    // A new key is made for the next sealing.
    EXPECT_EQ(secrets_.Reveal(secrets_.Protect("new")), "new");
}

// A sealed text that does not open is never sealed again as if it were the secret (that
// would lose it for good), and a key file that holds no key is never replaced by a new one:
// what it sealed could not be opened any more.
TEST_F(ProtectedSecretTest, WhatStaysSealedIsKeptAndADamagedKeyFileIsReported) {
    const std::string sealed = secrets_.Protect("secret");
    const std::string key = Slurp(keyPath_);
    EXPECT_EQ(secrets_.WhyNotOpened(sealed), "");
    EXPECT_EQ(secrets_.WhyNotOpened("clear"), "");

    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::string why;
    };
    const Case cases[] = {
        {"missing", [&] { std::filesystem::remove(keyPath_); },
         "The key file " + keyPath_ + " is missing"},
        {"empty", [&] { std::ofstream(keyPath_, std::ios::trunc); },
         "The key file " + keyPath_ + " holds no key; it is kept as it is"},
        {"garbage", [&] { std::ofstream(keyPath_, std::ios::trunc) << "not a key"; },
         "The key file " + keyPath_ + " holds no key; it is kept as it is"},
        {"a FIFO", [&] { ::mkfifo(keyPath_.c_str(), 0600); },
         "The key file " + keyPath_ + " cannot be read: Not a regular file"},
        {"another key",
         [&] { std::ofstream(keyPath_, std::ios::trunc) << std::string(64, 'a') << "\n"; },
         "It was sealed with another key than the one in " + keyPath_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(keyPath_);
        c.spoil();
        EXPECT_EQ(secrets_.Reveal(sealed), sealed);
        EXPECT_EQ(secrets_.WhyNotOpened(sealed), c.why);
        EXPECT_EQ(secrets_.Protect(sealed), sealed);
        if (std::string(c.what) == "empty" || std::string(c.what) == "garbage") {
            const std::string before = Slurp(keyPath_);
            EXPECT_THROW(secrets_.Protect("clear"), ESecretKeyError);
            EXPECT_EQ(Slurp(keyPath_), before);
        }
    }
    std::filesystem::remove(keyPath_);
    std::ofstream(keyPath_) << key;
    EXPECT_EQ(secrets_.Reveal(sealed), "secret");
}

TEST_F(ProtectedSecretTest, AKeyFileThatCannotBeWrittenFailsTheSealing) {
    fileio::FaultInjectionEnv env;
    env.FailRenames(true);
    SecretProtector secrets(keyPath_, env);
    EXPECT_THROW(secrets.Protect("secret"), ESecretKeyError);
    EXPECT_FALSE(std::filesystem::exists(keyPath_));
}

}  // namespace
}  // namespace common
