// Protected and PDF/A exports read back by qpdf, poppler and scripts independent of the program:
// host only, where those tools run.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <regex>

#include "report/frxShapes.h"
#include "report_output/frxExportPDFFont.h"
#include "report_output/frxExportPDFGeometry.h"
#include "report_output/frxPDFA.h"
#include "report_output/pdf_export_support.h"
#include "test_util.h"

namespace {

// The Python checkers are found relative to the resources folder, in the tests' own report_output
// folder.
const std::string kScripts = VELMORA_RESOURCES "/../tests/report_output/";

std::string Quoted(const std::string& s) {
  std::string q = "'";
  // Each single quote closes the quoted run, adds an escaped quote and reopens it, so any text
  // passes the shell unchanged. For example, a'b becomes 'a'\''b'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// One page with a shape and a line of text in embedded Liberation Sans, so that pdftotext has
// words to compare.
void BuildDocument(TPdfFixture& f) {
  f.Add<TfrxShapeView>(f.AddPage(), 50, 50, 100, 40);
  // The ampersand, angle brackets and braces are checked verbatim later: in the XMP, in pdfinfo's
  // Title and by the handler script.
  f.Filter->Title = u"R&D <liste> {3}";
  // The hook runs once per page during the export. It registers a font with real TrueType data, so
  // embedding and the tools' text extraction have a face to work from.
  f.OnPage = [&f](int) {
    TFont font;
    font.SetName(u"Liberation Sans");
    TfrxPDFFont* pdfFont = f.Filter->FindOrAddFont(font);
    pdfFont->FontData = TPdfFixture::ReadFile(
        u"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
    pdfFont->LoadFace();
    const std::u16string text = u"Chequiers";
    TfrxPDFGlyphLine line;
    // Each glyph is recorded in the font with a width of 500 and the character it stands for. The
    // same glyph number also goes into the line that is written as hex.
    for (Char c : text) {
      const std::uint16_t glyph = static_cast<std::uint16_t>(c - 29);  // Liberation's Latin
      pdfFont->AddGlyph(glyph, 500, String(1, c));
      line.Glyphs.push_back(glyph);
    }
    // The font is registered with the current page before the text operators name it through
    // pdfFont->Name, as the PDF/A font test also does.
    f.Filter->PageFontIndex(font);
    std::string& content = f.Filter->PageContent();
    // The text is written straight into the page content: Liberation at 12 points, moved to 100
    // 700 and shown with Tj.
    content += "BT\r\n" + pdfFont->Name + " 12 Tf\r\n100 700 Td\r\n";
    content += '<';
    GlyphsToHex(content, line);
    content += "> Tj\r\nET\r\n";
  };
}

// The path is returned in UTF-8 because every caller passes it to the command-line tools.
std::string Export(TPdfFixture& f, const std::string& name) {
  const String file = PdfTestFile(name);
  f.Export(file);
  return ToString8(file);
}

// The trailing "-" makes pdftotext write the text to standard output, which RunTool returns.
std::string TextOf(const std::string& file) { return RunTool("pdftotext " + Quoted(file) + " -"); }

// Runs the document through qpdf with a password; its exit status.
int Decrypt(const std::string& file, const std::string& password, const std::string& out) {
  // The exit status comes back through RunTool's second argument. The tests expect 0 on success
  // and 2 for a wrong password.
  int status = 0;
  RunTool("qpdf --password=" + Quoted(password) + " --decrypt " + Quoted(file) + " " + Quoted(out),
          &status);
  return status;
}

// The checker prints one key=value line per fact. Lines without '=' are skipped, a value may
// itself contain '=' since only the first one splits, and a repeated key keeps its last value.
std::map<std::string, std::string> XmpOf(const std::string& file) {
  std::map<std::string, std::string> values;
  std::string out = RunTool("/usr/bin/python3 " + kScripts + "pdf_xmp_check.py " + Quoted(file));
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    // A last line without a newline still counts, because npos is replaced by the output's end.
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(start, end - start);
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    start = end + 1;
  }
  return values;
}

// Runs `body` with the process's time zone set to `zone`.
template <class F>
void InTimeZone(const char* zone, F&& body) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", zone, 1);
  // tzset makes the C library's local time follow the new TZ before the body runs.
  tzset();
  body();
  // An ASSERT inside the body only returns from the lambda, so TZ is still restored, or unset if
  // it was not set before.
  if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

}  // namespace

TEST(PdfProtection, PasswordsAndPermissionsAsQpdfAndAnIndependentHandlerReadThem) {
  TPdfFixture plain;
  BuildDocument(plain);
  const std::string plainText = TextOf(Export(plain, "plain.pdf"));
  ASSERT_TRUE(Has(plainText, "Chequiers")) << plainText;

  // An empty string means that password is not set. The "owner" case therefore leaves the document
  // openable without a password.
  struct Passwords {
    const char *name, *user, *owner;
  } passwords[] = {{"user", "lecteur", ""}, {"owner", "", "gerant"}, {"both", "lecteur", "gerant"}};
  // p is the P value qpdf must report for those flags.
  struct Permissions {
    const char* name;
    TfrxPDFEncBits flags;
    int p;
  } permissions[] = {{"all", {ePrint, eModify, eCopy, eAnnot}, -4}, {"print", {ePrint}, -60},
                     {"none", {}, -64}};
  for (const auto& pw : passwords) {
    for (const auto& perm : permissions) {
      const std::string what = std::string(pw.name) + "/" + perm.name;
      TPdfFixture f;
      BuildDocument(f);
      f.Filter->UserPassword = pw.user;
      f.Filter->OwnerPassword = pw.owner;
      f.Filter->SetProtectionFlags(perm.flags);
      const std::string file = Export(f, "protected-" + std::string(pw.name) + perm.name + ".pdf");
      // qpdf is given the user password, empty in the owner case, and only the encrypt part of its
      // JSON is read. Revision 3, version 2 and a 128-bit key are expected in every combination.
      const std::string json = RunTool("qpdf --json --json-key=encrypt --password=" +
                                       Quoted(pw.user) + " " + Quoted(file));
      EXPECT_TRUE(std::regex_search(json, std::regex("\"R\": 3,"))) << what << json;
      EXPECT_TRUE(std::regex_search(json, std::regex("\"V\": 2,"))) << what << json;
      EXPECT_TRUE(std::regex_search(json, std::regex("\"bits\": 128,"))) << what << json;
      EXPECT_TRUE(std::regex_search(json, std::regex("\"P\": " + std::to_string(perm.p) + ",")))
          << what << json;

      // Only a user password: the owner password is the user password too.
      const std::string owner = *pw.owner ? pw.owner : pw.user;
      // Each password must decrypt to exactly the same text as the unprotected export.
      for (const std::string& password : {std::string(pw.user), owner}) {
        const std::string out = file + ".decrypted.pdf";
        EXPECT_EQ(Decrypt(file, password, out), 0) << what << " with " << password;
        EXPECT_EQ(TextOf(out), plainText) << what << " with " << password;
      }
      // Only with a user password is a wrong one expected to fail, with qpdf exiting with 2.
      if (*pw.user) {
        EXPECT_EQ(Decrypt(file, "wrong", file + ".x.pdf"), 2) << what;
      }
      // The script receives both passwords and the title, and prints "ok" when its own reading of
      // the file agrees.
      const std::string check = RunTool("/usr/bin/python3 " + kScripts + "pdf_handler_check.py " +
                                        Quoted(file) + " " + Quoted(pw.user) + " " +
                                        Quoted(pw.owner) + " " + Quoted("R&D <liste> {3}"));
      EXPECT_EQ(check, "ok\n") << what;
    }
  }
}

TEST(PdfProtection, FontsAreEmbeddedUnlessEmbedFontsIfProtectedIsOff) {
  for (bool embed : {true, false}) {
    TPdfFixture f;
    BuildDocument(f);
    f.Filter->UserPassword = "u";
    f.Filter->EmbedFontsIfProtected = embed;
    const std::string file = Export(f, "embedding.pdf");
    // pdffonts needs the user password "u" to list the fonts of the protected file.
    const std::string fonts = RunTool("pdffonts -upw u " + Quoted(file));
    EXPECT_TRUE(std::regex_search(fonts, std::regex(std::string("CID TrueType +") +
                                                    (embed ? "Identity-H +yes" : "Identity-H +no"))))
        << fonts;
  }
}

TEST(PdfArchive, APdfAFileWithPasswordsIsNotEncryptedAndCarriesItsArchiveObjects) {
  TPdfFixture f;
  BuildDocument(f);
  f.Filter->PdfA = true;
  f.Filter->UserPassword = "u";
  f.Filter->OwnerPassword = "o";
  f.Filter->Author = u"VELMORA";
  f.Filter->Creator = u"velmora";
  const String file16 = PdfTestFile("archive.pdf");
  const std::string pdf = f.Export(file16);
  const std::string file = ToString8(file16);
  // With PdfA on, the passwords set above leave no /Encrypt in the file at all.
  EXPECT_FALSE(Has(pdf, "/Encrypt"));
  int status = 0;
  RunTool("qpdf --check " + Quoted(file), &status);
  EXPECT_EQ(status, 0);

  const std::string json = RunTool("qpdf --json --json-key=qpdf " + Quoted(file));
  // These are the archive objects the catalog must carry: metadata, an output intent of subtype
  // GTS_PDFA1 with three components, a structure tree with its role map, and mark info.
  for (const char* key : {"\"/Metadata\": \"", "\"/OutputIntents\": [", "\"/StructTreeRoot\": \"",
                          "\"/RoleMap\": \"", "\"/S\": \"/GTS_PDFA1\"", "\"/N\": 3",
                          "\"/MarkInfo\": {", "\"/Type\": \"/StructTreeRoot\""})
    EXPECT_TRUE(Has(json, key)) << key;
  // The profile stream holds the profile's bytes.
  const std::smatch profile = [&] {
    std::smatch m;
    // The capture is the object number of the output intent's profile stream.
    std::regex_search(json, m, std::regex("\"/DestOutputProfile\": \"(\\d+) 0 R\""));
    return m;
  }();
  // A found match has two entries, the whole match and the number. Without one, the smatch is
  // empty and the test stops here.
  ASSERT_EQ(profile.size(), 2u);
  // --filtered-stream-data gives the decoded bytes, which must equal the built-in profile byte for
  // byte.
  const std::string bytes = RunTool("qpdf --show-object=" + profile[1].str() +
                                    " --filtered-stream-data " + Quoted(file));
  EXPECT_EQ(bytes, std::string(PdfAColorProfile()));

  const std::string fonts = RunTool("pdffonts " + Quoted(file));
  // In PDF/A the font must be both embedded and subset, so the two "yes" columns are checked.
  EXPECT_TRUE(std::regex_search(fonts, std::regex("Identity-H +yes +yes"))) << fonts;

  // The keys are the checker's own. The metadata stream must have a correct length and no filter,
  // its packet must have a writable end, and it must state part 2, conformance B, and the filter's
  // title, author and creator.
  auto xmp = XmpOf(file);
  EXPECT_EQ(xmp["length"], "ok");
  EXPECT_EQ(xmp["filter"], "no");
  EXPECT_TRUE(Has(xmp["pis"], "begin=")) << xmp["pis"];
  EXPECT_TRUE(Has(xmp["pis"], "end='w'")) << xmp["pis"];
  EXPECT_EQ(xmp["part"], "2");
  EXPECT_EQ(xmp["conformance"], "B");
  EXPECT_EQ(xmp["title"], "R&D <liste> {3}");
  EXPECT_EQ(xmp["creator"], "VELMORA");
  EXPECT_EQ(xmp["creatortool"], "velmora");
  const std::string info = RunTool("pdfinfo " + Quoted(file));
  // The Info dictionary that pdfinfo reads must agree with the XMP title and author.
  EXPECT_TRUE(std::regex_search(info, std::regex("Title: +R&D <liste> \\{3\\}\n"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("Author: +VELMORA\n"))) << info;
}

TEST(PdfArchive, DatesCarryTheMachinesRealOffsetAndAgree) {
  struct Case {
    const char *zone, *xmpOffset, *infoOffset;
  } cases[] = {{"UTC", "+00:00", "+00'00'"}, {"Africa/Algiers", "+01:00", "+01'00'"},
               {"America/Bogota", "-05:00", "-05'00'"}};
  for (const auto& c : cases) {
    InTimeZone(c.zone, [&] {
      TPdfFixture f;
      BuildDocument(f);
      f.Filter->PdfA = true;
      const String file16 = PdfTestFile("dates.pdf");
      const std::string pdf = f.Export(file16);
      // The XMP date ends in a "+hh:mm" offset, while the Info date writes the same offset as
      // "+hh'mm'".
      const std::string created = XmpOf(ToString8(file16))["createdate"];
      EXPECT_TRUE(created.ends_with(c.xmpOffset)) << c.zone << " " << created;
      std::smatch m;
      // The capture holds the 14 digits of the Info date and then whatever offset follows them.
      ASSERT_TRUE(std::regex_search(pdf, m, std::regex("/CreationDate \\(D:(\\d{14})([^)]*)\\)")));
      EXPECT_EQ(m[2].str(), c.infoOffset) << c.zone;
      // The same moment: digits of the XMP date equal the Info date's.
      std::string digits;
      // The first 19 characters, in the form YYYY-MM-DDThh:mm:ss, give 14 digits once the
      // separators are dropped. These are compared with the Info date's digits.
      for (char ch : created.substr(0, 19))
        if (ch >= '0' && ch <= '9') digits += ch;
      EXPECT_EQ(digits, m[1].str()) << c.zone;
      // ModDate must carry the same moment and offset as CreationDate.
      EXPECT_TRUE(Has(pdf, "/ModDate (D:" + m[1].str() + c.infoOffset + ")")) << c.zone;
    });
  }
}

TEST(PdfArchive, AFontThatCannotBeEmbeddedStopsAPdfAExport) {
  TPdfFixture f;
  f.AddPage();
  f.Filter->PdfA = true;
  // Unlike BuildDocument, this font gets no FontData and no loaded face. A PDF/A file needs every
  // font embedded, so the export must stop with an error naming the font.
  f.OnPage = [&](int) {
    TFont font;
    font.SetName(u"Arial");
    f.Filter->FindOrAddFont(font)->AddGlyph(36, 667, u"A");
    f.Filter->PageFontIndex(font);
  };
  // MessageOf runs the export and returns the message of what it raised, so the file's contents
  // are not checked.
  const String message = MessageOf([&] { f.Export(PdfTestFile("unembeddable.pdf")); });
  EXPECT_NE(message.find(u"Font \"Arial\" cannot be embedded in a PDF/A file"), String::npos)
      << ToString8(message);
}
#endif
