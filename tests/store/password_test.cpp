/*
 * Checks the password cipher from the bytes up. Hand-worked keystreams for two simple keys pin the
 * generator and the tail rule, and the later tests build on them with round trips, chunking and
 * reading a piece on its own. The functions work in place on the caller's buffer, so the tests
 * keep a copy of the plain bytes to compare with. What links the cases is that the keystream
 * depends on the key and on where a chunk starts and ends, so both sides must agree on the chunk
 * bounds. The digest tests cover how a password becomes a key and a verifier.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "store/qdb_password.h"

namespace store {
namespace {

using Bytes = std::vector<uint8_t>;

const PasswordKey kZeroKey{Sha1Digest{}};

// k0..k4 = 1, 2, 4, 8, 16 little-endian: their XOR, 0x1F, seeds the generator.
PasswordKey PowersKey() {
    Sha1Digest bytes{};
    // Only byte 4*i is set, the lowest of little-endian word i; the other three stay zero, so word
    // 3 is 08 00 00 00, that is 8.
    for (int i = 0; i < 5; ++i) bytes[4 * i] = static_cast<uint8_t>(1u << i);
    return PasswordKey(bytes);
}

// Takes the data by value because EncipherBuffer overwrites its input; the caller's plain bytes
// stay as they were for the comparison.
Bytes Enciphered(Bytes data, const PasswordKey& key) {
    EncipherBuffer(data.data(), data.size(), key);
    return data;
}

// Seed 0 gives the states 3C6EF35F, 47502932, D1CCF6E9; seed 1F gives 3F824EF2, 172361A9.
struct KeystreamCase {
    const char* name;
    bool powersKey;
    std::size_t length;
    Bytes expected;  // the keystream itself: what zero bytes turn into
};

// Makes gtest print the case by name in its reports instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const KeystreamCase& c) {
    return os << c.name;
}

class KeystreamTest : public ::testing::TestWithParam<KeystreamCase> {};

TEST_P(KeystreamTest, ZeroBytesBecomeTheKeystream) {
    const KeystreamCase& c = GetParam();
    EXPECT_EQ(Enciphered(Bytes(c.length, 0), c.powersKey ? PowersKey() : kZeroKey), c.expected);
}

// The last row has two whole groups and no tail, so both states appear in full: 3F824EF2 is stored
// as F2 4E 82 3F and 172361A9 as A9 61 23 17.
INSTANTIATE_TEST_SUITE_P(
    HandWorked, KeystreamTest,
    ::testing::Values(
        KeystreamCase{"Empty", false, 0, {}},
        // Fewer than 4 bytes: the tail rule alone, one state's low byte per byte.
        KeystreamCase{"OneByte", false, 1, {0x5F}},
        KeystreamCase{"ThreeBytes", false, 3, {0x5F, 0x32, 0xE9}},
        // A whole group takes all of the first state, little-endian; the tail the next ones.
        KeystreamCase{"SixBytes", false, 6, {0x5F, 0xF3, 0x6E, 0x3C, 0x32, 0xE9}},
        KeystreamCase{"KeyWordsAreXoredLittleEndian",
                      true,
                      8,
                      {0xF2, 0x4E, 0x82, 0x3F, 0xA9, 0x61, 0x23, 0x17}}),
    [](const ::testing::TestParamInfo<KeystreamCase>& info) {
        return std::string(info.param.name);
    });

TEST(PasswordCipherTest, DecipheringRestoresEveryLength) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    const PasswordKey key = PasswordKey::OfPassword("a password");
    // The lengths lie on both sides of a group of 4 and of 1024; 1023 and 4099 both leave a tail
    // of three bytes.
    for (std::size_t n : {1u, 2u, 3u, 4u, 5u, 1023u, 1024u, 4099u}) {
        Bytes plain(n);
        for (auto& b : plain) b = static_cast<uint8_t>(random());
        Bytes data = Enciphered(plain, key);
        // For one byte this needs a first keystream byte other than zero, which depends on the
        // password above; another password could break it by chance.
        EXPECT_NE(data, plain) << n;
        DecipherBuffer(data.data(), data.size(), key);
        EXPECT_EQ(data, plain) << n;
    }
}

// The keystream restarts at each chunk, so the chunking is part of the enciphered form.
TEST(PasswordCipherTest, ChunkingIsPartOfTheEncipheredForm) {
    const PasswordKey key = PasswordKey::OfPassword("pw");
    const Bytes plain(1500, 'x');
    const Bytes whole = Enciphered(plain, key);
    Bytes chunked = plain;
    EncipherBuffer(chunked.data(), 1024, key);
    EncipherBuffer(chunked.data() + 1024, 476, key);
    // The first 1024 bytes agree, being 256 whole groups from the same start. The difference
    // begins at byte 1024, where the second call starts the keystream again.
    EXPECT_NE(whole, chunked);

    Bytes wrong = chunked;
    DecipherBuffer(wrong.data(), wrong.size(), key);
    EXPECT_NE(wrong, plain);
    DecipherBuffer(chunked.data(), 1024, key);
    DecipherBuffer(chunked.data() + 1024, 476, key);
    EXPECT_EQ(chunked, plain);
}

TEST(PasswordDigestTest, VerifierIsTheDigestOfTheKeyNotTheKey) {
    const Sha1Digest key = DigestOfText("secret");
    const Sha1Digest verifier = PasswordVerifier("secret");
    EXPECT_NE(verifier, key);
    // The second digest runs over the 20 raw bytes of the first, not over a hexadecimal text of
    // it.
    EXPECT_EQ(verifier,
              Sha1Of(std::string_view(reinterpret_cast<const char*>(key.data()), key.size())));
    EXPECT_EQ(PasswordKey::OfPassword("secret").bytes(), key);
    // Worked out independently from the published algorithm.
    const Sha1Digest expected{0x14, 0xe6, 0x55, 0x67, 0xab, 0xdb, 0x51, 0x35, 0xd0, 0xcf,
                              0xd9, 0xa7, 0x0b, 0x30, 0x32, 0xc1, 0x79, 0xa4, 0x9e, 0xe7};
    // The checks above use the same digest code on both sides, so an error in it could cancel out;
    // the fixed bytes would still show it.
    EXPECT_EQ(verifier, expected);
}

TEST(PasswordDigestTest, MatchesOnlyItsOwnVerifier) {
    const Sha1Digest stored = PasswordVerifier("open sesame");
    EXPECT_TRUE(MatchesVerifier("open sesame", stored));
    EXPECT_FALSE(MatchesVerifier("Open sesame", stored));
    EXPECT_FALSE(MatchesVerifier("", stored));
}

struct ChunkCase {
    int64_t length;
    int32_t chunk;
};

std::ostream& operator<<(std::ostream& os, const ChunkCase& c) {
    return os << c.length;
}

class SectionChunkSizeTest : public ::testing::TestWithParam<ChunkCase> {};

// Between 1024 and 524288 the length is its own chunk size. The clamp has to come before narrowing
// to 32 bits: the low 32 bits of 2^40 are zero, which would end up as 1024 instead of 524288.
TEST_P(SectionChunkSizeTest, ClampsTheSectionLength) {
    EXPECT_EQ(SectionChunkSize(GetParam().length), GetParam().chunk);
}

INSTANTIATE_TEST_SUITE_P(Bounds, SectionChunkSizeTest,
                         ::testing::Values(ChunkCase{0, 1024}, ChunkCase{1023, 1024},
                                           ChunkCase{1024, 1024}, ChunkCase{1500, 1500},
                                           ChunkCase{524288, 524288}, ChunkCase{524289, 524288},
                                           ChunkCase{int64_t{1} << 40, 524288}),
                         [](const ::testing::TestParamInfo<ChunkCase>& info) {
                             // The length alone makes the test name, so two rows may not share a
                             // length.
                             return "Length" + std::to_string(info.param.length);
                         });

// Any piece of a chunk, deciphered on its own, gives the bytes that deciphering the whole
// chunk gives: items are read without the rest of their chunk.
TEST(KeystreamPieceTest, EveryPieceMatchesTheWholeChunk) {
    const PasswordKey key = PasswordKey::OfPassword("pieces");
    // 1024 has no tail, while 1027 and 5003 end in three tail bytes. The place of the tail follows
    // from the chunk length, which is why KeystreamXorAt is given it.
    for (const std::size_t chunk : {std::size_t{1024}, std::size_t{1027}, std::size_t{5003}}) {
        std::string whole(chunk, '\0');
        for (std::size_t i = 0; i < chunk; ++i) whole[i] = static_cast<char>(i * 31 + 7);
        std::string expected = whole;
        KeystreamXor(reinterpret_cast<uint8_t*>(expected.data()), chunk, key);
        // With chunk 1027, chunk - 5 = 1022 starts inside the last whole group and can run into
        // the tail, and chunk - 3 = 1024 is the first tail byte.
        for (const std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{4},
                                     chunk / 2 + 1, chunk - 5, chunk - 3, chunk - 1}) {
            for (const std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{6}, chunk}) {
                // Cuts the piece at the end of the chunk: at 1026 of 1027, a request for 6 bytes
                // becomes 1.
                const std::size_t len = std::min(n, chunk - at);
                std::string piece = whole.substr(at, len);
                KeystreamXorAt(reinterpret_cast<uint8_t*>(piece.data()), len, key, at, chunk);
                EXPECT_EQ(piece, expected.substr(at, len)) << chunk << " " << at << " " << len;
            }
        }
    }
}

}  // namespace
}  // namespace store
