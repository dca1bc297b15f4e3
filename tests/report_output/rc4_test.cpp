// RC4: the RFC 6229 key streams, the per-call counters and the rejected key lengths.
#include "report_output/rc4.h"

#include <gtest/gtest.h>

#include "report_output/crypto_test_support.h"

namespace {

// The output has the input's length, and one call to Crypt fills it.
Bytes Crypt(TfrxRC4& rc4, const Bytes& data) {
  Bytes out(data.size(), 0);
  rc4.Crypt(data.data(), out.data(), data.size());
  return out;
}

}  // namespace

TEST(RC4, Rfc6229KeyStreams) {
  struct Case {
    std::string key;
    std::size_t offset;
    std::string stream;
  } cases[] = {
      {"0102030405", 0, "b2396305f03dc027ccc3524a0a1118a8"},
      {"0102030405", 16, "6982944f18fc82d589c403a47a0d0919"},
      {"0102030405", 1520, "3294f744d8f9790507e70f62e5bbceea"},
      {"0102030405", 4096, "ff25b58995996707e51fbdf08b34d875"},
      {"0102030405060708090a0b0c0d0e0f10", 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
      {"0102030405060708090a0b0c0d0e0f10", 256, "d39d566bc6bce3010768151549f3873f"},
      {"0102030405060708090a0b0c0d0e0f10", 4080, "ff38265c1642c1abe8d3c2fe5e572bf8"},
      {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20", 0,
       "eaa6bd25880bf93d3f5d1e4ca2611d91"},
      {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20", 752,
       "87084b3ba700bade955610672745b374"},
      {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20", 4096,
       "f3e4c0a2e02d1d01f7f0a74618af2b48"},
  };
  // Encrypting zeros gives the key stream itself, so offset + 16 zero bytes are encrypted and the
  // last 16 compared; at offset 1520 that is 1536 bytes.
  for (const auto& c : cases) {
    TfrxRC4 rc4;
    const Bytes key = FromHex(c.key);
    rc4.Start(key.data(), key.size());
    const Bytes stream = Crypt(rc4, Bytes(c.offset + 16, 0));
    EXPECT_EQ(ToHex(stream.substr(c.offset)), c.stream) << c.key << " at " << c.offset;
  }
}

// Crypt keeps the permutation from call to call but starts its two counters at zero each time.
TEST(RC4, EachCryptStartsItsCountersAtZero) {
  const Bytes key = BytesOf("Key");
  const Bytes plain = BytesOf("Plaintext!");
  TfrxRC4 once;
  once.Start(key.data(), key.size());
  const Bytes whole = Crypt(once, plain);
  // The widely published pair: key "Key", plain text "Plaintext".
  EXPECT_EQ(ToHex(whole.substr(0, 9)), "bbf316e8d940af0ad3");

  TfrxRC4 twice;
  twice.Start(key.data(), key.size());
  const Bytes first = Crypt(twice, plain.substr(0, 5));
  // The second call starts its counters over on a permutation already stirred by the first five
  // bytes, so it cannot match the rest of the single pass.
  const Bytes second = Crypt(twice, plain.substr(5));
  EXPECT_EQ(first, whole.substr(0, 5));
  EXPECT_NE(second, whole.substr(5));

  // In place, with a new Start, gives the standard stream again.
  Bytes inPlace = plain;
  // A new Start rebuilds the permutation from the key, which puts the state back where the single
  // pass began.
  twice.Start(key.data(), key.size());
  twice.Crypt(inPlace.data(), inPlace.data(), inPlace.size());
  EXPECT_EQ(inPlace, whole);
}

TEST(RC4, KeyLengthOutsideOneTo256ChangesNothing) {
  const Bytes data = BytesOf("some data");
  const Bytes longKey(257, 7);

  TfrxRC4 fresh;
  // Neither length is accepted, so this object is never keyed.
  fresh.Start(longKey.data(), 0);
  fresh.Start(longKey.data(), longKey.size());
  // A permutation of zero bytes makes a key stream of zeros.
  EXPECT_EQ(Crypt(fresh, data), data);

  TfrxRC4 keyed;
  keyed.Start(longKey.data(), 256);
  const Bytes expected = Crypt(keyed, data);
  keyed.Start(longKey.data(), 256);
  // A rejected 257-byte key leaves the state the 256-byte Start just made, so the output matches
  // the one computed after that Start.
  keyed.Start(longKey.data(), 257);
  EXPECT_EQ(Crypt(keyed, data), expected);
}
