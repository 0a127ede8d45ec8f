#include "common/protected_secret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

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

TEST_F(ProtectedSecretTest, AKeyFileThatCannotBeWrittenFailsTheSealing) {
    fileio::FaultInjectionEnv env;
    env.FailRenames(true);
    SecretProtector secrets(keyPath_, env);
    EXPECT_THROW(secrets.Protect("secret"), ESecretKeyError);
    EXPECT_FALSE(std::filesystem::exists(keyPath_));
}

}  // namespace
}  // namespace common
