/*
 * Checks the SHA-256 digest against fixed vectors, then the salted password records built on it:
 * each record gets its own salt, a record checks only against the password that made it, a stored
 * record still checks, and a record is checked with the round count it carries, with counts this
 * code never makes refused. The round count is a global setting, so the test that changes it saves
 * the old value and puts it back.
 */
#include "data/password_hash.h"

#include <gtest/gtest.h>

namespace {

// Writes each byte as two lowercase hex digits, high half first, so a 32-byte digest gives 64
// characters.
std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) out += {kDigits[c >> 4], kDigits[c & 15]};
  return out;
}

}  // namespace

// The inputs are 0, 3, 56 and 1,000,000 bytes long; at 56 bytes the padding and length no longer
// fit in one 64-byte block and spill into a second.
TEST(Sha256, PublishedVectorsAndBlockBoundaries) {
  struct Case {
    std::string input, digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // On a mismatch the input's size is printed, not the input, since one input is a million bytes
  // long.
  for (const auto& c : cases) EXPECT_EQ(Hex(Sha256(c.input)), c.digest) << c.input.size();
}

// The same password made twice must give different salts and so different hashes, yet both records
// check.
TEST(PasswordHash, ChecksOnlyTheRightPasswordAndSaltsEachRecord) {
  const TPasswordRecord a = MakePasswordRecord(u"ronq58301946");
  const TPasswordRecord b = MakePasswordRecord(u"ronq58301946");
  // 64 hex characters is a 32-byte hash.
  EXPECT_EQ(a.HashHex.size(), 64u);
  EXPECT_NE(a.SaltHex, b.SaltHex);
  EXPECT_NE(a.HashHex, b.HashHex);
  EXPECT_TRUE(CheckPassword(u"ronq58301946", a));
  EXPECT_TRUE(CheckPassword(u"ronq58301946", b));
  EXPECT_FALSE(CheckPassword(u"ronq58301947", a));
  EXPECT_FALSE(CheckPassword(u"", a));
}

// Proves that records already written keep checking, not just records this run makes.
TEST(PasswordHash, ARecordKeptByAnExistingRegisterStillChecks) {
  // Salted, iterated as register files keep it (computed apart from this code).
  const TPasswordRecord kept{"00112233445566778899aabbccddeeff",
                             "905c8e015ab8a1d422827e1e6bc9701414371d69260943fc6077ce3cb728af2f"};
  EXPECT_TRUE(CheckPassword(u"ronq58301946", kept));
  EXPECT_FALSE(CheckPassword(u"ronq58301947", kept));
}

// SetPasswordRounds returns the count it replaces, which is how the test environment's count is
// saved here and put back before the third record is made.
TEST(PasswordHash, EachRecordIsCheckedWithTheRoundsThatMadeIt) {
  // The product's count; this program makes its records with fewer (password_rounds_support.cpp).
  const int testRounds = SetPasswordRounds(kPasswordRounds);
  const TPasswordRecord product = MakePasswordRecord(u"ronq58301946");
  SetPasswordRounds(0);
  const TPasswordRecord none = MakePasswordRecord(u"ronq58301946");
  SetPasswordRounds(testRounds);
  const TPasswordRecord fewer = MakePasswordRecord(u"ronq58301946");

  EXPECT_EQ(product.Rounds, 20000);
  EXPECT_TRUE(CheckPassword(u"ronq58301946", product));
  EXPECT_TRUE(CheckPassword(u"ronq58301946", fewer));
  // Changing only the stored count must break the check, whichever way it is changed.
  TPasswordRecord miscounted = product;
  miscounted.Rounds = fewer.Rounds;
  EXPECT_FALSE(CheckPassword(u"ronq58301946", miscounted));
  miscounted = fewer;
  miscounted.Rounds = kPasswordRounds;
  EXPECT_FALSE(CheckPassword(u"ronq58301946", miscounted));
  // A count this code never makes is refused, even with the hash it gives.
  EXPECT_FALSE(CheckPassword(u"ronq58301946", none));
  // One above the largest allowed count is refused as well.
  miscounted.Rounds = kMostPasswordRounds + 1;
  EXPECT_FALSE(CheckPassword(u"ronq58301946", miscounted));
}
