// The MD5 digest object of the PDF export, its two convenience routines, and the block
// transform that every MD5 in the report output layer shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/ustring.h"

// MD5 with an explicit Init / Update / Finalize cycle; `Finalize` wipes the working state, so
// another message needs `Init` first.
class TfrxMD5 {
 public:
  TfrxMD5();

  void Init();
  void Update(const Byte* chInput, std::size_t nInputLen);
  void Finalize();
  // The 16 digest bytes of the last `Finalize`.
  const Byte* Digest() const { return m_Digest; }

 private:
  std::uint32_t m_State[4];
  std::uint32_t m_Count[2];  // bits hashed, low word first
  Byte m_Buffer[64];
  Byte m_Digest[16];
};

// The MD5 digest of `length` bytes at `buffer`, written to the 16 bytes at `digest`.
void MD5OfBuffer(const void* buffer, std::size_t length, Byte* digest);

// The MD5 digest of the text's bytes as 32 lower-case hexadecimal digits; 16-bit text is first
// converted to the system ANSI code page.
String MD5HexOfText(std::string_view text);
String MD5HexOfText(StringView text);

// The chaining values every MD5 message starts from.
inline constexpr std::uint32_t kMD5InitialState[4] = {0x67452301, 0xefcdab89, 0x98badcfe,
                                                      0x10325476};

// Runs the MD5 compression over `blockCount` consecutive 64-byte blocks.
void MD5Transform(std::uint32_t state[4], const Byte* blocks, std::size_t blockCount);
