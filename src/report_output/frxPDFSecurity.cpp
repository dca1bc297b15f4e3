// The standard security handler of revision 3 (128-bit RC4 keys derived through MD5) and the
// string forms of the PDF export.
#include "report_output/frxPDFSecurity.h"

#include <cstring>
#include <vector>

#include "report_output/md5.h"
#include "report_output/rc4.h"

namespace {

// The pad that completes every password to 32 bytes, fixed by the file format.
constexpr Byte kPasswordPad[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41,
                                   0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
                                   0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80,
                                   0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

using TDigest = std::array<Byte, 16>;

// Computes the digest into a fresh array and returns it by value, so callers can chain it, as
// Rehash50 does with its own output.
TDigest Md5(const void* data, std::size_t size) {
  TDigest digest;
  MD5OfBuffer(data, size, digest.data());
  return digest;
}

// One RC4 pass: a fresh key schedule, then the whole data at once.
void Rc4(const Byte* key, std::size_t keySize, Byte* data, std::size_t size) {
  // A new object per call restarts the key schedule, so two calls with the same key produce the
  // same keystream and never continue one another.
  TfrxRC4 rc4;
  rc4.Start(key, keySize);
  rc4.Crypt(data, data, size);
}

// Revision 3 runs the cipher 19 more times with the key's bytes XORed with the pass number.
void Rc4Rounds(const TDigest& key, Byte* data, std::size_t size) {
  // Pass 0 uses the key unchanged, and the loop adds passes 1 to 19, so the data is encrypted 20
  // times in all.
  Rc4(key.data(), key.size(), data, size);
  for (Byte i = 1; i <= 19; ++i) {
    TDigest roundKey;
    // Each byte of the key is XORed with the pass number, so key byte 0x10 becomes 0x13 in pass 3.
    for (std::size_t j = 0; j < key.size(); ++j) roundKey[j] = key[j] ^ i;
    Rc4(roundKey.data(), roundKey.size(), data, size);
  }
}

// MD5 applied 50 more times, as revision 3 strengthens both keys.
TDigest Rehash50(TDigest digest) {
  // Each of the 50 steps hashes the previous 16-byte digest in full.
  for (int i = 0; i < 50; ++i) digest = Md5(digest.data(), digest.size());
  return digest;
}

// Reads the first 32 characters as 16 bytes, high digit first, so "0A1B…" gives 0x0A, 0x1B, and so
// on. Characters after the 32nd are ignored. A shorter string, or a character other than a hex
// digit among the first 32, throws EConvertError.
std::array<Byte, 16> FileIdBytes(StringView fileId) {
  auto nibble = [](Char c) -> int {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  };
  std::array<Byte, 16> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The high digit is read only when its low partner exists, and the low digit only when the
    // high one parsed, so the single test on `low` catches a short string and a bad digit in
    // either place.
    const int high = 2 * i + 1 < fileId.size() ? nibble(fileId[2 * i]) : -1;
    const int low = high >= 0 ? nibble(fileId[2 * i + 1]) : -1;
    if (low < 0) throw EConvertError(u"The PDF file identifier \"" + String(fileId) +
                                          u"\" is not 32 hexadecimal digits");
    bytes[i] = Byte(high << 4 | low);
  }
  return bytes;
}

// Upper-case digits, indexed by a nibble in UnicodeHex.
const char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::int32_t EncBitsOf(TfrxPDFEncBits flags) {
  // With print and copy allowed the word is -64 + 4 + 16 = -44. The value is negative, so its
  // higher bits are all set.
  std::int32_t bits = -64;
  if (flags.Contains(ePrint)) bits += 4;
  if (flags.Contains(eModify)) bits += 8;
  if (flags.Contains(eCopy)) bits += 16;
  if (flags.Contains(eAnnot)) bits += 32;
  return bits;
}

std::array<Byte, 32> PadPassword(std::string_view password) {
  std::array<Byte, 32> padded;
  // A password longer than 32 bytes is cut to 32. A 5-byte password keeps its 5 bytes and takes
  // the first 27 bytes of the pad.
  const std::size_t used = std::min<std::size_t>(password.size(), padded.size());
  std::memcpy(padded.data(), password.data(), used);
  std::memcpy(padded.data() + used, kPasswordPad, padded.size() - used);
  return padded;
}

void AppendEscapedLiteral(std::string& out, std::string_view bytes) {
  // Runs without a byte to escape go in whole.
  std::size_t run = 0;
  // For "a(b" the run "a" is copied, then "\(", and the final append adds "b", giving "a\(b".
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char escape = LiteralEscape(bytes[i]);
    if (escape == 0) continue;
    out.append(bytes.substr(run, i - run));
    out += '\\';
    out += escape;
    run = i + 1;
  }
  out.append(bytes.substr(run));
}

std::string EscapeLiteral(std::string_view bytes) {
  std::string escaped;
  // Reserves one extra byte per eight as room for escapes, so a few backslashes fit without
  // reallocation.
  escaped.reserve(bytes.size() + bytes.size() / 8);
  AppendEscapedLiteral(escaped, bytes);
  return escaped;
}

std::string TextToUTF16BE(StringView text) {
  std::string bytes = "\xFE\xFF";
  // Each Char is taken as one UTF-16 code unit, so a surrogate pair is written as two units. "A"
  // becomes FE FF 00 41.
  for (Char c : text) {
    bytes += static_cast<char>(c >> 8);
    bytes += static_cast<char>(c & 0xFF);
  }
  return bytes;
}

std::string UnicodeHex(StringView text) {
  std::string hex = "FEFF";
  // Writes four hex digits per unit, from shift 12 down to 0, so "A" gives "FEFF0041".
  for (Char c : text)
    for (int shift = 12; shift >= 0; shift -= 4) hex += kHexDigits[(c >> shift) & 15];
  return hex;
}

std::string DigestToString(const Byte digest[16]) {
  // Copies exactly 16 bytes, zeros included, without stopping at a null.
  return std::string(reinterpret_cast<const char*>(digest), 16);
}

void TfrxPDFSecurity::PrepareKeys(std::string_view ownerPassword, std::string_view userPassword,
                                  std::int32_t encBits, StringView fileId) {
  if (ownerPassword.empty()) ownerPassword = userPassword;
  // Parsed first: a bad identifier throws before any member is changed, so the object keeps its
  // previous keys and protection state.
  const std::array<Byte, 16> id = FileIdBytes(fileId);
  const std::array<Byte, 32> paddedUser = PadPassword(userPassword);

  const std::array<Byte, 32> paddedOwner = PadPassword(ownerPassword);
  // The owner key is the MD5 of the padded owner password, rehashed 50 times.
  const TDigest ownerKey = Rehash50(Md5(paddedOwner.data(), paddedOwner.size()));
  FOPass = paddedUser;
  // The "/O" entry is the padded user password encrypted in 20 RC4 passes with the owner key.
  Rc4Rounds(ownerKey, FOPass.data(), FOPass.size());

  // The file key is the MD5 of the padded user password, the "/O" entry, the permission word and
  // the identifier, fed in that order. Any change to the order or the bytes gives a different key.
  TfrxMD5 md5;
  md5.Init();
  md5.Update(paddedUser.data(), paddedUser.size());
  md5.Update(FOPass.data(), FOPass.size());
  // The permission word is added low byte first, so -4 gives FC FF FF FF.
  const Byte permissions[4] = {Byte(encBits), Byte(encBits >> 8), Byte(encBits >> 16),
                               Byte(encBits >> 24)};
  md5.Update(permissions, sizeof permissions);
  md5.Update(id.data(), id.size());
  md5.Finalize();
  TDigest fileKey;
  std::memcpy(fileKey.data(), md5.Digest(), fileKey.size());
  // The file key is strengthened with 50 more MD5 rounds over all 16 bytes.
  FEncKey = Rehash50(fileKey);

  // The "/U" entry starts as the MD5 of the pad followed by the identifier's 16 bytes.
  Byte padAndId[32 + 16];
  std::memcpy(padAndId, kPasswordPad, 32);
  std::memcpy(padAndId + 32, id.data(), id.size());
  TDigest user = Md5(padAndId, sizeof padAndId);
  Rc4Rounds(FEncKey, user.data(), user.size());
  // Only the first 16 bytes of "/U" hold the result; the last 16 stay zero.
  FUPass.fill(0);
  std::memcpy(FUPass.data(), user.data(), user.size());

  // Set last, so a protected state always comes with all three entries derived.
  FEncBits = encBits;
  FProtection = true;
}

// Assigns a default object: no protection, permission word -4, and all entries and the key zeroed.
void TfrxPDFSecurity::Clear() { *this = TfrxPDFSecurity(); }

std::array<Byte, 16> TfrxPDFSecurity::ObjectKey(int objectNumber) const {
  // The material is the file key, the low three bytes of the object number (low byte first) and a
  // generation of 0. For object 300 (0x12C) bytes 16 to 18 are 2C 01 00.
  Byte material[21];
  std::memcpy(material, FEncKey.data(), FEncKey.size());
  material[16] = Byte(objectNumber);
  material[17] = Byte(objectNumber >> 8);
  material[18] = Byte(objectNumber >> 16);
  material[19] = 0;  // generation 0
  material[20] = 0;
  // All 16 bytes of the digest serve as the object's RC4 key.
  return Md5(material, sizeof material);
}

void TfrxPDFSecurity::Crypt(Byte* data, std::size_t size, int objectNumber) const {
  // RC4 is its own inverse, so the same call also decrypts. Empty data is left alone.
  if (!FProtection || size == 0) return;
  const std::array<Byte, 16> key = ObjectKey(objectNumber);
  Rc4(key.data(), key.size(), data, size);
}

std::string TfrxPDFSecurity::CryptString(std::string_view bytes, int objectNumber) const {
  // Encrypts a copy, then escapes it, since the cipher can produce CR, LF, parentheses or
  // backslashes. Unprotected bytes are only escaped.
  std::string crypted(bytes);
  Crypt(reinterpret_cast<Byte*>(crypted.data()), crypted.size(), objectNumber);
  return EscapeLiteral(crypted);
}

void TfrxPDFSecurity::CryptStream(TStream& source, TStream& target, int objectNumber) const {
  // The cipher restarts its counters at every call, so the data goes through in one piece.
  std::vector<Byte> data(static_cast<std::size_t>(source.Size()));
  // The source is rewound to its start, but the target is written at its current position.
  source.SetPosition(0);
  // An empty source reads and writes nothing.
  if (!data.empty()) source.ReadBuffer(data.data(), static_cast<std::int64_t>(data.size()));
  Crypt(data.data(), data.size(), objectNumber);
  if (!data.empty()) target.WriteBuffer(data.data(), static_cast<std::int64_t>(data.size()));
}

std::string TfrxPDFSecurity::PrepareTextString(StringView text, int objectNumber) const {
  // Protected text is encrypted with the object's key as UTF-16 with its byte-order mark, and
  // unprotected text goes out as a hex string.
  if (FProtection) return "(" + CryptString(TextToUTF16BE(text), objectNumber) + ")";
  return "<" + UnicodeHex(text) + ">";
}

std::string TfrxPDFSecurity::EncryptionDictionary(int objectNumber) const {
  // O and U are raw bytes, so they are escaped to sit inside a literal string.
  auto literal = [](const std::array<Byte, 32>& bytes) {
    return EscapeLiteral(std::string_view(reinterpret_cast<const char*>(bytes.data()), 32));
  };
  // Declares version 2, revision 3 and a 128-bit key, matching the key derivation above.
  return std::to_string(objectNumber) + " 0 obj\r\n" +
         "<<\r\n"
         "/Filter /Standard\r\n"
         "/V 2\r\n"
         "/R 3\r\n"
         "/Length 128\r\n"
         "/P " + std::to_string(FEncBits) + "\r\n" +
         "/O (" + literal(FOPass) + ")\r\n" +
         "/U (" + literal(FUPass) + ")\r\n" +
         ">>\r\n"
         "endobj\r\n";
}
