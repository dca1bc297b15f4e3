// AES: the FIPS-197 example vectors in both directions and the key length check.
#include "report_output/crypto_aes.h"

#include <gtest/gtest.h>

#include "report_output/crypto_test_support.h"

// Each test in this suite runs twice, named Cpu and Portable. The fixture sets TCryptoCpu::Allowed
// from the parameter and resets it to true afterwards.
class CryptoAESPaths : public CryptoCpuPaths {};
INSTANTIATE_TEST_SUITE_P(Both, CryptoAESPaths, testing::Bool(), CpuPathName);

TEST_P(CryptoAESPaths, Fips197ExampleVectorsBothWays) {
  struct Case {
    std::string key;
    std::string cipherText;
  } cases[] = {
      {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
      {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
       "8ea2b7ca516745bfeafc49904b496089"},
  };
  const Bytes plainText = FromHex("00112233445566778899aabbccddeeff");
  for (const auto& c : cases) {
    // Keys of 16, 24 and 32 bytes (32, 48 and 64 hex digits) go through the same steps, and all
    // three encrypt the same plain text.
    const TCryptoAES aes(FromHex(c.key));
    Bytes block(16, 0);
    aes.Encrypt(block.data(), plainText.data());
    EXPECT_EQ(ToHex(block), c.cipherText) << "key " << c.key;
    // Source and target are the same buffer, so decryption must work in place.
    aes.Decrypt(block.data(), block.data());  // in place
    EXPECT_EQ(block, plainText) << "key " << c.key;
  }
}

// The messages give the key length in bits, eight per byte: 15 bytes make AES-120 and 33 make
// AES-264.
TEST(CryptoAES, UndefinedKeyLengthsRaise) {
  struct Case {
    std::size_t bytes;
    String message;
  } cases[] = {{0, u"AES-0 is undefined"},
               {15, u"AES-120 is undefined"},
               {20, u"AES-160 is undefined"},
               {33, u"AES-264 is undefined"}};
  for (const auto& c : cases) {
    try {
      TCryptoAES aes(Bytes(c.bytes, 0));
      ADD_FAILURE() << c.bytes << " key bytes accepted";
    } catch (const ECryptoAESInvalidKeyLength& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_TRUE(e.InheritsFrom(u"ECryptoAESException"));
    }
  }
}
