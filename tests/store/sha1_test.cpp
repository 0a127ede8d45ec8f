/*
 * Checks the SHA-1 code against known digests, with each message hashed in one call and also fed
 * in pieces through Update and Final. One table of vectors drives both parameterized tests, and
 * digests are compared as lower-case hex text. A separate test goes on using one object after
 * Final.
 */
#include "store/sha1.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace store {
namespace {

std::string Hex(const Sha1Digest& d) {
    std::string out;
    // Room for two hex digits and the terminating zero that snprintf writes; a byte such as 0x0a
    // becomes "0a".
    char buf[3];
    for (uint8_t b : d) {
        std::snprintf(buf, sizeof buf, "%02x", b);
        out += buf;
    }
    return out;
}

struct Vector {
    const char* name;
    std::string message;
    const char* digest;
};

std::ostream& operator<<(std::ostream& os, const Vector& v) {
    return os << v.name;
}

class Sha1VectorTest : public ::testing::TestWithParam<Vector> {};

TEST_P(Sha1VectorTest, OneShotGivesThePublishedDigest) {
    EXPECT_EQ(Hex(Sha1Of(GetParam().message)), GetParam().digest);
}

// The same message fed in pieces of awkward sizes must give the same digest: this is where
// the buffering between updates goes wrong if it does.
TEST_P(Sha1VectorTest, PiecewiseUpdatesGiveTheSameDigest) {
    const std::string& m = GetParam().message;
    // 55 bytes is the longest tail that shares a 64-byte block with the 0x80 byte and the 8-byte
    // length (55 + 1 + 8 = 64); 63, 64 and 65 lie around the block boundary.
    for (std::size_t piece : {1u, 3u, 55u, 63u, 64u, 65u, 1000u}) {
        Sha1 sha;
        for (std::size_t at = 0; at < m.size(); at += piece)
            sha.Update(std::string_view(m).substr(at, piece));
        EXPECT_EQ(Hex(sha.Final()), GetParam().digest) << "pieces of " << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fips180, Sha1VectorTest,
    ::testing::Values(
        Vector{"abc", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        Vector{"empty", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        Vector{"bits448", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
               "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        Vector{"bits896",
               "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklm"
               "nopqrlmnopqrsmnopqrstnopqrstu",
               "a49b2446a02c645bf419f995b67091253a04a259"},
        Vector{"millionA", std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"}),
    [](const ::testing::TestParamInfo<Vector>& info) { return std::string(info.param.name); });

TEST(Sha1Test, FinalStartsANewMessage) {
    Sha1 sha;
    sha.Update("something else");
    // The digest is not used: the call is here for its reset, without which the next Final would
    // hash "something elseabc".
    sha.Final();
    sha.Update("abc");
    EXPECT_EQ(Hex(sha.Final()), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

}  // namespace
}  // namespace store
