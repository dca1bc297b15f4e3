// Salted, iterated SHA-256 of a database password, as kept in a register database.
#pragma once

#include <string>

#include "base/ustring.h"

// SHA-256 of a byte string (FIPS 180-4).
std::string Sha256(std::string_view data);

// The rounds of the hash. Files made before the count was kept hold no count: theirs is this one.
constexpr int kPasswordRounds = 20000;
// More rounds than this code ever makes: a file naming more is refused rather than hashed for
// minutes.
constexpr int kMostPasswordRounds = 1000000;

// What a register database keeps of its password: a random salt, the salted hash as hex, and
// the rounds that made the hash.
struct TPasswordRecord {
  std::string SaltHex;
  std::string HashHex;
  int Rounds = kPasswordRounds;
};

// The rounds of the records made from now on (kPasswordRounds unless set). A test program that
// makes registers by the hundred sets fewer at start-up; each record keeps its own count, so
// what it makes opens anywhere and what the product makes opens in it. Returns the count it
// replaces.
int SetPasswordRounds(int rounds);

TPasswordRecord MakePasswordRecord(StringView password);
// False as well when the record's rounds are not a count this code makes (below 1, above
// kMostPasswordRounds).
bool CheckPassword(StringView password, const TPasswordRecord& record);
