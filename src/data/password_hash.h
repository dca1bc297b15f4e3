// Salted, iterated SHA-256 of a database password, as kept in a register database.
#pragma once

#include <string>

#include "base/ustring.h"

// SHA-256 of a byte string (FIPS 180-4).
std::string Sha256(std::string_view data);

// What a register database keeps of its password: a random salt and the salted hash, as hex.
struct TPasswordRecord {
  std::string SaltHex;
  std::string HashHex;
};

TPasswordRecord MakePasswordRecord(StringView password);
bool CheckPassword(StringView password, const TPasswordRecord& record);
