// Password protection of the PDF export: the standard security handler of revision 3 with a
// 128-bit RC4 key, its permission word, the encryption dictionary, and the string forms that
// encrypted and plain documents write.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/streams.h"
#include "base/typinfo.h"
#include "base/ustring.h"

VELMORA_ENUM(TfrxPDFEncBit, ePrint, eModify, eCopy, eAnnot);
VELMORA_SET(TfrxPDFEncBits, TfrxPDFEncBit);

// The permission word "/P": -64 plus 4, 8, 16 and 32 for printing, changing, copying and
// annotating; all four give -4.
std::int32_t EncBitsOf(TfrxPDFEncBits flags);

// The first 32 bytes of the password, completed from the start of the standard pad.
std::array<Byte, 32> PadPassword(std::string_view password);

// CR, LF, "(", ")" and "\" escaped for a literal string; every other byte, zero included, kept.
std::string EscapeLiteral(std::string_view bytes);
void AppendEscapedLiteral(std::string& out, std::string_view bytes);
// The character after the backslash that escapes `byte` in a literal string, or 0.
inline char LiteralEscape(char byte) {
  switch (byte) {
    case '\n': return 'n';
    case '\r': return 'r';
    case '(': case ')': case '\\': return byte;
    default: return 0;
  }
}
// 0xFE 0xFF and then each UTF-16 code unit, high byte first.
std::string TextToUTF16BE(StringView text);
// "FEFF" and then four upper-case hex digits per UTF-16 code unit.
std::string UnicodeHex(StringView text);
// The 16 bytes of a digest as an 8-bit string.
std::string DigestToString(const Byte digest[16]);

// The keys of one protected document: computed once per export, then used for every string and
// stream of it. A default object stands for an unprotected document and encrypts nothing.
class TfrxPDFSecurity {
 public:
  // Derives the owner and user entries and the file key. An empty owner password counts as the
  // user password; `fileId` is the file identifier as 32 hex digits.
  void PrepareKeys(std::string_view ownerPassword, std::string_view userPassword,
                   std::int32_t encBits, StringView fileId);
  // Back to an unprotected document.
  void Clear();

  bool Protection() const { return FProtection; }
  std::int32_t EncBits() const { return FEncBits; }
  const std::array<Byte, 32>& OPass() const { return FOPass; }
  const std::array<Byte, 32>& UPass() const { return FUPass; }
  const std::array<Byte, 16>& EncKey() const { return FEncKey; }

  // RC4 in place over `size` bytes with the key of object `objectNumber`; nothing when the
  // document is not protected.
  void Crypt(Byte* data, std::size_t size, int objectNumber) const;
  // The bytes encrypted with the object's key (when protected) and escaped.
  std::string CryptString(std::string_view bytes, int objectNumber) const;
  // The whole of `source`, from its start, encrypted with the object's key onto `target`.
  void CryptStream(TStream& source, TStream& target, int objectNumber) const;
  // The operand of a text string: an encrypted UTF-16 literal when protected, else UTF-16 hex.
  std::string PrepareTextString(StringView text, int objectNumber) const;
  // The encryption dictionary as object `objectNumber`, from its header to "endobj", each line
  // ending in CR LF.
  std::string EncryptionDictionary(int objectNumber) const;

 private:
  std::array<Byte, 16> ObjectKey(int objectNumber) const;

  bool FProtection = false;
  std::int32_t FEncBits = -4;
  std::array<Byte, 32> FOPass{};
  std::array<Byte, 32> FUPass{};
  std::array<Byte, 16> FEncKey{};
};
