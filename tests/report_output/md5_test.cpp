// MD5: the RFC 1321 test suite through every MD5 entry point, and the Init/Finalize cycle.
#include "report_output/md5.h"

#include <gtest/gtest.h>

#include "report_output/crypto_hash.h"
#include "report_output/crypto_test_support.h"

namespace {

// Holds one RFC 1321 input and its digest as 32 lower-case hex digits.
struct Md5Case {
  std::string text;
  std::string digest;
};

// The last input is 80 bytes, longer than one 64-byte MD5 block, so it crosses a block boundary.
const Md5Case kRfc1321Suite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

}  // namespace

// Each input goes through six entry points, and every one must give the same digest.
TEST(MD5, EveryPathGivesTheRfc1321Digests) {
  for (const Md5Case& c : kRfc1321Suite) {
    const Bytes data = BytesOf(c.text);

    TfrxMD5 whole;
    whole.Update(data.data(), data.size());
    whole.Finalize();
    EXPECT_EQ(ToHex(whole.Digest(), 16), c.digest) << "TfrxMD5: " << c.text;

    TfrxMD5 byteByByte;
    // Feeding one byte per Update checks that partial blocks are carried across calls.
    for (Byte b : data) byteByByte.Update(&b, 1);
    byteByByte.Finalize();
    EXPECT_EQ(ToHex(byteByByte.Digest(), 16), c.digest) << "TfrxMD5 bytewise: " << c.text;

    Byte digest[16];
    // MD5OfBuffer writes the 16 digest bytes into the caller's array, which the later checks
    // reuse.
    MD5OfBuffer(data.data(), data.size(), digest);
    EXPECT_EQ(ToHex(digest, 16), c.digest) << "MD5OfBuffer: " << c.text;

    EXPECT_EQ(StringToUtf8(MD5HexOfText(c.text)), c.digest) << "MD5HexOfText: " << c.text;

    TCryptoMD5 hash;
    hash.Push(data.data(), data.size());
    hash.GetDigest(digest, 16);
    EXPECT_EQ(ToHex(digest, 16), c.digest) << "TCryptoMD5: " << c.text;

    TCryptoHash::Hash(u"MD5", digest, 16, c.text);
    EXPECT_EQ(ToHex(digest, 16), c.digest) << "TCryptoHash::Hash: " << c.text;
  }
}

TEST(MD5, FinalizeWipesTheStateAndInitStartsAfresh) {
  TfrxMD5 md5;
  md5.Update(reinterpret_cast<const Byte*>("abc"), 3);
  md5.Finalize();
  // Without Init the next message starts from a zeroed state and gives another digest.
  md5.Update(reinterpret_cast<const Byte*>("abc"), 3);
  md5.Finalize();
  EXPECT_NE(ToHex(md5.Digest(), 16), "900150983cd24fb0d6963f7d28e17f72");

  // Init restores the starting state, after which the same input gives the RFC digest again.
  md5.Init();
  md5.Update(reinterpret_cast<const Byte*>("abc"), 3);
  md5.Finalize();
  EXPECT_EQ(ToHex(md5.Digest(), 16), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MD5, SixteenBitTextIsHashedInTheAnsiCodePage) {
  // U+00E9 is hashed as the single byte 0xE9, so the wide and byte forms of the same word hash
  // alike.
  EXPECT_EQ(MD5HexOfText(u"caf\u00E9"), MD5HexOfText("caf\xE9"));
  Byte fromWide[16], fromBytes[16];
  TCryptoHash::Hash(u"MD5", fromWide, 16, StringView(u"caf\u00E9"));
  TCryptoHash::Hash(u"MD5", fromBytes, 16, std::string_view("caf\xE9"));
  EXPECT_EQ(ToHex(fromWide, 16), ToHex(fromBytes, 16));
  // Empty wide text hashes to the RFC digest of the empty string.
  EXPECT_EQ(MD5HexOfText(u""), u"d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5, HexOfTextIsThirtyTwoLowerCaseDigits) {
  // Takes a braced input string; only the length and alphabet of its digest are checked.
  const String hex = MD5HexOfText("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
  ASSERT_EQ(hex.size(), 32u);
  for (char16_t c : hex)
    EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')) << char(c);
}
