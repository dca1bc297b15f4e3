// PDF/A output: the dates with their real offset, the one-pass template, the escaping of values,
// the packet's creator, the embedded profile and the objects of the catalog's PDF/A entries.
#include "report_output/frxPDFA.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace {

// Builds one fixed local moment, with milliseconds that neither date form shows, paired with an
// offset in minutes, so the date cases differ only in the offset.
TZonedTime At(int offsetMinutes) { return {{2025, 3, 14, 9, 30, 5, 120}, offsetMinutes}; }

// The title mixes "&", "<", ">" and a literal "{3}". The packet test uses it to check escaping and
// that a value's own braces survive filling the template. The subject's accented letter checks
// UTF-8 output, and the offset of 60 gives the "+01:00" counted later.
TfrxPDFAMetadata Document() {
  TfrxPDFAMetadata m;
  m.Title = u"R&D <liste> {3}";
  m.Author = u"VELMORA";
  m.Subject = u"Liste des chéquiers";
  m.Creator = u"velmora";
  m.FileId = u"00112233445566778899aabbccddeeff";
  m.Moment = At(60);
  return m;
}

// Each search resumes one character past the previous hit, so overlapping matches count: "aa" in
// "aaa" gives 2. Comparing the counts of "\n" and "\r\n" this way shows whether every line feed
// follows a carriage return.
std::size_t Occurrences(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(PDFA, DatesCarryTheRealOffsetInBothForms) {
  struct Case {
    int offset;
    const char *xmp, *pdf;
  } cases[] = {
      {60, "2025-03-14T09:30:05+01:00", "D:20250314093005+01'00'"},
      {0, "2025-03-14T09:30:05+00:00", "D:20250314093005+00'00'"},
      {-300, "2025-03-14T09:30:05-05:00", "D:20250314093005-05'00'"},
      {330, "2025-03-14T09:30:05+05:30", "D:20250314093005+05'30'"},
      {-570, "2025-03-14T09:30:05-09:30", "D:20250314093005-09'30'"},
  };
  // Negative offsets split as sign, then hours and minutes: -570 gives "-09:30", not the "-10:30"
  // of floor division. The PDF form puts an apostrophe after both the hours and the minutes.
  for (const auto& c : cases) {
    EXPECT_EQ(XmpDate(At(c.offset)), c.xmp);
    EXPECT_EQ(PdfDate(At(c.offset)), c.pdf);
  }
}

// The local fields are turned back into UTC and compared with a clock reading taken just before. A
// wrong or wrongly signed offset would miss by hours, not by the 5 seconds allowed.
TEST(PDFA, TheClockGivesLocalTimeAndItsOffsetFromOneReading) {
  using namespace std::chrono;
  const auto before = system_clock::now();
  const TZonedTime now = LocalZonedTime();
  EXPECT_EQ(now.UtcOffsetMinutes % 15, 0);
  EXPECT_LE(std::abs(now.UtcOffsetMinutes), 14 * 60);
  const TSystemTime& t = now.Local;
  // The local fields are counted as if they were UTC, and the offset is then subtracted: 10:30
  // local at +60 gives 09:30 UTC.
  const auto local = sys_days(year(t.Year) / t.Month / t.Day) + hours(t.Hour) +
                     minutes(t.Minute) + seconds(t.Second);
  const auto utc = local - minutes(now.UtcOffsetMinutes);
  EXPECT_LE(std::chrono::abs(utc - floor<seconds>(before)), seconds(5));
}

// Run by the build with TZ set to zones without daylight saving (see CMakeLists.txt), so that
// both the C library's and the Win32 reading of the zone are seen to give its real offset.
TEST(PDFA, TheOffsetIsTheTimeZonesOwn) {
  // The expected offset comes in minutes as a decimal string; without it the test is skipped
  // rather than failed.
  const char* expected = std::getenv("VELMORA_EXPECT_UTC_OFFSET");
  if (expected == nullptr) GTEST_SKIP() << "no time zone given";
  EXPECT_EQ(LocalZonedTime().UtcOffsetMinutes, std::atoi(expected));
}

// The values "{0}" and "{1}" look like placeholders themselves. One pass leaves them as inserted:
// "a{0}b{1}c{2}" becomes "azerob{0}c{1}". An index past the count of 3, a non-number, or one too
// large to hold stays literal. "{00}" reads as index 0.
TEST(PDFA, PlaceholdersAreFilledInOnePass) {
  const std::string values[] = {"zero", "{0}", "{1}"};
  struct Case {
    const char *templ, *filled;
  } cases[] = {
      {"a{0}b{1}c{2}", "azerob{0}c{1}"},
      {"{0}{0}", "zerozero"},
      {"{3} {x} { } {", "{3} {x} { } {"},
      {"{00}{99999999999}", "zero{99999999999}"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FillTemplate(c.templ, values, 3), c.filled) << c.templ;
}

TEST(PDFA, ValuesAreEscapedAndCharactersXmlForbidsDropped) {
  struct Case {
    String text;
    std::string xml;
  } cases[] = {
      {u"R&D <liste> \"x\"", "R&amp;D &lt;liste&gt; &quot;x&quot;"},
      {u"a\u0001b\u001Fc\tz\n", "abc\tz\n"},
      {u"a\rb", "a&#xD;b"},
      {u"é€", "\xC3\xA9\xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {String(u"x\xD800y\xDC00z"), "xyz"},
      {u"\uFFFE\uFFFFok", "ok"},
  };
  // "&", "<", ">" and '"' become entities. Control characters go, except tab and line feed. A
  // carriage return becomes "&#xD;", so XML line-end handling cannot turn it into a line feed.
  // Lone surrogates and U+FFFE and U+FFFF are dropped. Everything else is written as UTF-8, with a
  // surrogate pair giving one four-byte sequence.
  for (const auto& c : cases) EXPECT_EQ(XmlText(c.text), c.xml);
}

TEST(PDFA, PacketHoldsTheDocumentsValuesOnceEach) {
  const std::string packet = MetadataPacket(Document());
  // rfind from position 0 matches only at the very start, so this checks the packet's first line
  // exactly.
  EXPECT_EQ(packet.rfind("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\r\n", 0),
            0u);
  const std::string end = "<?xpacket end='w'?>\r\n\r\n";
  EXPECT_EQ(packet.substr(packet.size() - end.size()), end);
  EXPECT_EQ(Occurrences(packet, "\n"), Occurrences(packet, "\r\n"));
  EXPECT_EQ(Occurrences(packet, "x-default\">R&amp;D &lt;liste&gt; {3}</rdf:li>"), 1u);
  EXPECT_EQ(Occurrences(packet, "<rdf:li>VELMORA</rdf:li>"), 1u);
  EXPECT_EQ(Occurrences(packet, "<xmp:CreatorTool>velmora</xmp:CreatorTool>"), 1u);
  // The one moment appears three times and the file identifier twice. A single "{" overall shows
  // that no placeholder of the template is left.
  EXPECT_EQ(Occurrences(packet, ">2025-03-14T09:30:05+01:00<"), 3u);
  EXPECT_EQ(Occurrences(packet, "uuid:00112233445566778899aabbccddeeff<"), 2u);
  EXPECT_EQ(Occurrences(packet, "<pdfaid:part>2</pdfaid:part>"), 1u);
  EXPECT_EQ(Occurrences(packet, "<pdfaid:conformance>B</pdfaid:conformance>"), 1u);
  EXPECT_EQ(Occurrences(packet, "Liste des ch\xC3\xA9quiers"), 1u);
  EXPECT_EQ(Occurrences(packet, "{"), 1u);  // only the title's own
}

// An empty author removes the dc:creator entry entirely, while the creator tool still comes from
// Creator.
TEST(PDFA, AnEmptyAuthorLeavesTheCreatorOut) {
  TfrxPDFAMetadata m = Document();
  m.Author.clear();
  const std::string packet = MetadataPacket(m);
  EXPECT_EQ(Occurrences(packet, "dc:creator"), 0u);
  EXPECT_EQ(Occurrences(packet, "<xmp:CreatorTool>velmora</xmp:CreatorTool>"), 1u);
}

TEST(PDFA, TheProfileIsAVersion2SRGBDisplayProfile) {
  const std::string_view profile = PdfAColorProfile();
  ASSERT_GE(profile.size(), 128u);
  const auto byte = [&](std::size_t i) { return static_cast<unsigned>(Byte(profile[i])); };
  // The header's first four bytes, read big-endian, must equal the profile's whole length. Byte 8
  // is the major version, bytes 12 to 23 the device class, colour space and connection space, and
  // bytes 36 to 39 the ICC signature.
  EXPECT_EQ(byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3), profile.size());
  EXPECT_EQ(byte(8), 2u);
  EXPECT_EQ(profile.substr(12, 12), "mntrRGB XYZ ");
  EXPECT_EQ(profile.substr(36, 4), "acsp");
}

TEST(PDFA, CatalogObjectsReferToEachOther) {
  // The first argument is the object's own number and the second the role map it refers to.
  EXPECT_EQ(StructTreeRootObject(12, 11),
            "12 0 obj\r\n<<\r\n/Type /StructTreeRoot\r\n/RoleMap 11 0 R\r\n>>\r\nendobj\r\n");
  const std::string roleMap = RoleMapObject(11);
  EXPECT_EQ(roleMap.rfind("11 0 obj\r\n<<\r\n/Footnote /Note\r\n", 0), 0u);
  // Sixteen entries begin a line with "/", the first of them "/Footnote".
  EXPECT_EQ(Occurrences(roleMap, "\r\n/"), 16u);
  const std::string intent = OutputIntentObject(15, 14);
  EXPECT_NE(intent.find("\r\n/S /GTS_PDFA1\r\n"), std::string::npos);
  EXPECT_NE(intent.find("\r\n/DestOutputProfile 14 0 R\r\n>>\r\nendobj\r\n"), std::string::npos);
}
