// Salted, iterated SHA-256 of a database password, as kept in a register database.
#pragma once

#include <string>

#include "base/ustring.h"

// SHA-256 of a byte string (FIPS 180-4).
std::string Sha256(std::string_view data);

// Hex text of the password's hash under the given salt (any bytes, kept as hex text too).
std::string HashPassword(StringView password, std::string_view salt);
