// The PDF security handler: keys and entries against another implementation's files, the
// permission word, object keys, and the string forms of protected and plain documents.
#include "report_output/frxPDFSecurity.h"

#include <gtest/gtest.h>

#include "report_output/crypto_test_support.h"
#include "report_output/md5.h"
#include "report_output/rc4.h"

namespace {

std::string Hex(const auto& bytes) { return ToHex(bytes.data(), bytes.size()); }

// A backslash before n or r gives a line feed or carriage return; before any other character it
// gives that character, as for \(, \) and \\.
std::string Unescape(std::string_view literal) {
  std::string bytes;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    char c = literal[i];
    if (c == '\\') {
      c = literal[++i];
      if (c == 'n') c = '\n';
      if (c == 'r') c = '\r';
    }
    bytes += c;
  }
  return bytes;
}

// 32 hex digits, which decode to the 16-byte first file identifier.
constexpr char16_t kFileId[] = u"00112233445566778899aabbccddeeff";

}  // namespace

// The expected entries and keys were read from files encrypted by qpdf 11 (128-bit RC4) with the
// same passwords, permission word and first identifier; /U counts only in its first 16 bytes.
TEST(PDFSecurity, KeysAndEntriesEqualAnotherImplementations) {
  // /O is 32 bytes (64 hex digits), while only the first 16 bytes of /U and the 16-byte key are
  // compared.
  struct Case {
    std::string user, owner;
    std::int32_t p;
    const char *o, *u, *key;
  } cases[] = {
      {"user", "owner", -4, "0ba3835f88f90388e74e54584125ce142be0de24c6b0d37746e075b891756671",
       "d798239dd347dc3afe3dd10515bb5843", "2e76247e4b9d5c6aa46d224a2e740d27"},
      {"", "owner", -3392, "566fa873ee33c797cd3b904fdadf814afa34df9a38f6ed41b984e2c6da2aa6f5",
       "a78fa9559eabd90a88e7038ff720020c", "533e5482081ed29966d7b300a20f5583"},
      // A 35-byte user password counts as its first 32 bytes.
      {"0123456789abcdef0123456789abcdefXYZ", "(o)\\", -1340,
       "f84333af851e9ee166eb2a83258149ea03a0e9ac6093b62551db31ea26306c39",
       "a90e0de603752c9849207c99639e9989", "5cd8cb1dcc9c35b1b4f514ed9868acb8"},
  };
  for (const auto& c : cases) {
    TfrxPDFSecurity security;
    // PrepareKeys takes the owner password first, then the user password.
    security.PrepareKeys(c.owner, c.user, c.p, kFileId);
    EXPECT_TRUE(security.Protection());
    EXPECT_EQ(Hex(security.OPass()), c.o) << c.user;
    EXPECT_EQ(Hex(security.UPass()).substr(0, 32), c.u) << c.user;
    // The last 16 bytes of /U must be zero.
    EXPECT_EQ(Hex(security.UPass()).substr(32), std::string(32, '0')) << c.user;
    EXPECT_EQ(Hex(security.EncKey()), c.key) << c.user;
  }
}

TEST(PDFSecurity, OnlyAUserPasswordMakesItTheOwnerPasswordToo) {
  TfrxPDFSecurity userOnly, both;
  // An empty owner password with user "secret" must give the same /O and key as "secret" for both.
  userOnly.PrepareKeys("", "secret", -4, kFileId);
  both.PrepareKeys("secret", "secret", -4, kFileId);
  EXPECT_EQ(userOnly.OPass(), both.OPass());
  EXPECT_EQ(userOnly.EncKey(), both.EncKey());
}

TEST(PDFSecurity, PasswordsCountWithTheirFirst32Bytes) {
  const std::string p32 = "abcdefghijklmnopqrstuvwxyz012345";
  // The 33rd byte is ignored.
  EXPECT_EQ(PadPassword(p32 + "6"), PadPassword(p32));
  EXPECT_EQ(Hex(PadPassword("")),
            "28bf4e5e4e758a4164004e56fffa01082e2e00b6d0683e802f0ca9fe6453697a");
  // With "ab", the two password bytes 61 62 come first, followed by the start of the padding that
  // an empty password yields in full.
  EXPECT_EQ(Hex(PadPassword("ab")).substr(0, 10), "616228bf4e");
}

TEST(PDFSecurity, PermissionWord) {
  struct Case {
    TfrxPDFEncBits flags;
    std::int32_t p;
  } cases[] = {
      {{ePrint, eModify, eCopy, eAnnot}, -4},
      {{ePrint}, -60},
      {{}, -64},
      {{eCopy, eAnnot}, -16},
  };
  // The word starts at -64 and each flag adds its bit (print 4, modify 8, copy 16, annotations
  // 32); e.g. copy and annotations give -64 + 16 + 32 = -16. The mask is printed on failure.
  for (const auto& c : cases) EXPECT_EQ(EncBitsOf(c.flags), c.p) << c.flags.Mask();
}

TEST(PDFSecurity, EscapeLiteralEscapesOnlyTheFiveDelimiters) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a\nb", "a\\nb"},
      {"a\rb", "a\\rb"},
      {"(x)", "\\(x\\)"},
      {"\\", "\\\\"},
      {std::string("\0\t\xFF", 3), std::string("\0\t\xFF", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeLiteral(c.in), c.out);
}

TEST(PDFSecurity, TextStringsOfPlainDocumentsAreUtf16Hex) {
  // Without PrepareKeys there is no protection, so text is written as hex: FEFF and then UTF-16
  // code units high byte first, such as A 0041, é 00E9 and € 20AC.
  const TfrxPDFSecurity plain;
  EXPECT_EQ(plain.PrepareTextString(u"Aé€", 7), "<FEFF004100E920AC>");
  EXPECT_EQ(plain.PrepareTextString(u"", 7), "<FEFF>");
  EXPECT_EQ(plain.CryptString("(a)", 7), "\\(a\\)");
}

// The title decrypts, with the object key built independently here, to FE FF and the title in
// UTF-16, high byte first.
TEST(PDFSecurity, TextStringsOfProtectedDocumentsAreEncryptedUtf16Literals) {
  TfrxPDFSecurity security;
  security.PrepareKeys("owner", "user", -4, kFileId);
  // The three low bytes of this number, low byte first, go into the key material at bytes 16 to
  // 18.
  const int object = 0x012345;
  const std::string operand = security.PrepareTextString(u"R&D é", object);
  ASSERT_EQ(operand.front(), '(');
  ASSERT_EQ(operand.back(), ')');
  std::string bytes = Unescape(std::string_view(operand).substr(1, operand.size() - 2));

  // There are 21 bytes: the 16-byte document key, the three object-number bytes, and two zero
  // generation bytes.
  Byte material[21] = {};
  std::copy(security.EncKey().begin(), security.EncKey().end(), material);
  material[16] = 0x45, material[17] = 0x23, material[18] = 0x01;
  Byte key[16];
  // All 16 bytes of the MD5 digest of the 21 bytes serve as the RC4 key.
  MD5OfBuffer(material, sizeof material, key);
  TfrxRC4 rc4;
  rc4.Start(key, sizeof key);
  rc4.Crypt(bytes.data(), bytes.data(), bytes.size());
  EXPECT_EQ(ToHex(BytesOf(bytes)), "feff005200260044002000e9");
}

TEST(PDFSecurity, StreamsAreEncryptedWholeWithTheObjectKey) {
  TfrxPDFSecurity security;
  security.PrepareKeys("o", "u", -4, kFileId);
  std::string data(100000, 'x');
  // Using i * 7 keeps the data from being one repeated byte.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7);
  TBytesStream source(BytesOf(data));
  // Although the source sits at position 500, the target must equal all 100000 bytes encrypted.
  source.SetPosition(500);
  TBytesStream target;
  security.CryptStream(source, target, 12);

  Bytes expected = BytesOf(data);
  security.Crypt(expected.data(), expected.size(), 12);
  EXPECT_EQ(target.GetBytes(), expected);
  EXPECT_NE(target.GetBytes(), BytesOf(data));
  // RC4 is its own inverse; another object's key does not undo it.
  Bytes back = target.GetBytes();
  security.Crypt(back.data(), back.size(), 13);
  EXPECT_NE(back, BytesOf(data));
  security.Crypt(back.data(), back.size(), 13);
  security.Crypt(back.data(), back.size(), 12);
  EXPECT_EQ(back, BytesOf(data));
}

TEST(PDFSecurity, EncryptionDictionary) {
  TfrxPDFSecurity security;
  security.PrepareKeys("owner", "user", -60, kFileId);
  const std::string dictionary = security.EncryptionDictionary(9);
  // /P carries the word given to PrepareKeys; the key length, /V and /R are fixed.
  const std::string head = "9 0 obj\r\n<<\r\n/Filter /Standard\r\n/V 2\r\n/R 3\r\n/Length 128\r\n"
                           "/P -60\r\n/O (";
  ASSERT_EQ(dictionary.substr(0, head.size()), head);
  const std::size_t o = head.size();
  // EscapeLiteral writes a carriage return as \r, so a raw CR LF cannot occur inside the escaped
  // /O, and the first match marks its end.
  const std::size_t u = dictionary.find(")\r\n/U (", o);
  ASSERT_NE(u, std::string::npos);
  EXPECT_EQ(Unescape(dictionary.substr(o, u - o)),
            std::string(reinterpret_cast<const char*>(security.OPass().data()), 32));
  // The tail is ")" and CR LF, ">>" and CR LF, "endobj" and CR LF: 15 characters.
  EXPECT_EQ(dictionary.substr(dictionary.size() - 15), ")\r\n>>\r\nendobj\r\n");
}

TEST(PDFSecurity, AFileIdentifierThatIsNotHexIsRefused) {
  TfrxPDFSecurity security;
  // Four digits are too few and "zz" is not hex; each case throws, and protection stays off.
  EXPECT_THROW(security.PrepareKeys("o", "u", -4, u"0011"), EConvertError);
  EXPECT_THROW(security.PrepareKeys("o", "u", -4, u"zz112233445566778899aabbccddeeff"),
               EConvertError);
  EXPECT_FALSE(security.Protection());
}
