// The export string table: well-formed for outside XML readers, and read back text for text.
#include "report_output/frxrcExports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "report/frxRes.h"
#include "report_output/frxOutputStartup.h"

namespace {

// The export table as listed for the product: every key in its stored order, and the texts of
// the keys this system's export uses. Any other key's text is the key itself.
const char16_t* const kStoredKeys[] = {
    u"8000", u"8001", u"8002", u"8003", u"8004", u"8005", u"8006", u"8007", u"8008", u"8009",
    u"8010", u"8100", u"8101", u"8102", u"8103", u"8104", u"8105", u"8106", u"8200", u"8201",
    u"8202", u"8203", u"8204", u"8205", u"8206", u"8207", u"8208", u"8209", u"8210", u"8211",
    u"8300", u"8301", u"8302", u"8303", u"8304", u"8305", u"8306", u"8307", u"8308", u"8309",
    u"8310", u"8311", u"8312", u"8313", u"8314", u"8315", u"8316", u"8317", u"8318", u"8319",
    u"8320", u"8321", u"8322", u"8323", u"8324", u"8325", u"8326", u"8400", u"8401", u"8402",
    u"8403", u"8404", u"8405", u"8406", u"8407", u"8408", u"8409", u"8410", u"8411", u"8500",
    u"8501", u"8502", u"8503", u"8504", u"8505", u"8600", u"8601", u"8602", u"8603", u"8604",
    u"8605", u"8606", u"8700", u"8701", u"8702", u"8703", u"8704", u"8705", u"8706", u"8707",
    u"8708", u"8709", u"RTFexport", u"BMPexport", u"JPEGexport", u"TIFFexport", u"PNGexport",
    u"EMFexport", u"TextExport", u"XlsOLEexport", u"HTMLexport", u"XlsXMLexport", u"PDFexport",
    u"ProgressWait", u"ProgressRows", u"ProgressColumns", u"ProgressStyles", u"ProgressObjects",
    u"TIFFexportFilter", u"BMPexportFilter", u"JPEGexportFilter", u"PNGexportFilter",
    u"EMFexportFilter", u"HTMLNavFirst", u"HTMLNavPrev", u"HTMLNavNext", u"HTMLNavLast",
    u"HTMLNavRefresh", u"HTMLNavPrint", u"HTMLNavTotal", u"8800", u"8801", u"8802",
    u"SimpleTextExport", u"8850", u"8851", u"8852", u"8853", u"CSVExport", u"8900", u"8901",
    u"8902", u"8903", u"8904", u"8905", u"8906", u"8907", u"8908", u"8909", u"8910", u"8911",
    u"8912", u"8913", u"8914", u"8915", u"8916", u"8917", u"8918", u"8919", u"8920", u"8921",
    u"8922", u"8923", u"8924", u"EmailExport", u"KestrelReportFile", u"GifexportFilter",
    u"GIFexport", u"8950", u"8951", u"8952", u"8953", u"8954", u"ODSExportFilter", u"ODSExport",
    u"ODTExportFilter", u"ODTExport", u"8960", u"8961", u"8962", u"8963", u"8964", u"8965", u"8966",
    u"8967", u"8968", u"8969", u"8970", u"8971", u"8972", u"8973", u"8974", u"8975", u"8976",
    u"8977", u"8978", u"8979", u"8980", u"8981", u"8982", u"8983", u"8984", u"8985", u"8986",
    u"8987", u"8988", u"8989", u"9000", u"9001", u"9002", u"9003", u"9004", u"9101", u"9102",
    u"9103", u"9104", u"9105", u"9106", u"9107", u"9108", u"9109", u"9110", u"9111", u"9151",
    u"9152", u"9153", u"9154", u"9155", u"9156", u"9157", u"9158", u"9159", u"9160", u"9161",
    u"9162", u"9163", u"9164", u"9165", u"9166", u"9167", u"9168", u"9169", u"9170", u"9171",
    u"9172", u"9173", u"9174", u"9175", u"9176", u"9177", u"9178", u"9179", u"9180", u"9181",
    u"9182", u"9183", u"9184", u"BiffCol", u"BiffRow", u"BiffCell", u"BiffImg", u"9200", u"9201",
    u"9203", u"9300", u"9301", u"9302", u"9303", u"9304", u"9400", u"9401", u"9402", u"9403",
    u"9404", u"9405", u"9406", u"xProto", u"xBlank", u"expMailAddr", u"9512", u"9513",
    u"HTMLExtension", u"SVGDescription", u"SVGFilter", u"SVGExtension",
};

// Gives the texts of the keys this export uses; the test also checks that each of these keys
// appears in kStoredKeys.
const std::pair<const char16_t*, const char16_t*> kTexts[] = {
    {u"8700", u"Export to PDF"},
    {u"8701", u"PDF/A"},
    {u"8702", u"Embedded fonts"},
    {u"8703", u"Print optimized"},
    {u"8704", u"Outline"},
    {u"8705", u"Background"},
    {u"8706", u"Open after export"},
    {u"8707", u"Adobe PDF file (*.pdf)|*.pdf"},
    {u"8708", u".pdf"},
    {u"8709", u"Compressed"},
    {u"PDFexport", u"PDF file"},
    {u"ProgressWait", u"Please wait"},
    {u"ProgressRows", u"Setting up rows"},
    {u"ProgressColumns", u"Setting up columns"},
    {u"ProgressStyles", u"Setting up styles"},
    {u"ProgressObjects", u"Exporting objects"},
    {u"8962", u"Security"},
    {u"8963", u"Security settings"},
    {u"8964", u"Owner password"},
    {u"8965", u"User password"},
    {u"8966", u"Print the document"},
    {u"8967", u"Modify the document"},
    {u"8968", u"Copy of text and graphics"},
    {u"8969", u"Add or modify text annotations"},
    {u"8970", u"PDF Security"},
    {u"8971", u"Document information"},
    {u"8972", u"Information"},
    {u"8973", u"Title"},
    {u"8974", u"Author"},
    {u"8975", u"Subject"},
    {u"8976", u"Keywords"},
    {u"8977", u"Creator"},
    {u"8978", u"Producer"},
    {u"8979", u"Authentification"},
    {u"8980", u"Permissions"},
    {u"8981", u"Viewer"},
    {u"8982", u"Viewer preferences"},
    {u"8983", u"Hide toolbar"},
    {u"8984", u"Hide menubar"},
    {u"8985", u"Hide window user interface"},
    {u"8986", u"Fit window"},
    {u"8987", u"Center window"},
    {u"8988", u"Print scaling"},
    {u"8989", u"Confirmation Reading"},
};

}  // namespace

// Reads the stored table with a regex and pairs each entry, in order, with its expected key and
// text. The same text is then checked through the runtime resource lookup.
TEST(ExportStrings, TheWholeTableInItsStoredOrder) {
  StartReportOutput();
  const std::string table(ExportStringTable());
  // Only entries written in exactly this form are collected. An entry written any other way, for
  // example with its attributes in another order, is skipped and shows up as a count mismatch
  // below.
  const std::regex entry("<StrRes Name=\"([^\"]*)\" Text=\"([^\"]*)\"/>");
  std::vector<std::pair<String, String>> stored;
  for (auto it = std::sregex_iterator(table.begin(), table.end(), entry); it != std::sregex_iterator();
       ++it)
    stored.emplace_back(Utf8ToString((*it)[1].str()), Utf8ToString((*it)[2].str()));
  // ASSERT stops the test on a wrong count, because the indexed loop below would otherwise read
  // past the end of kStoredKeys.
  ASSERT_EQ(stored.size(), std::size(kStoredKeys));
  // Builds a map from key to text out of the pairs; if a key were listed twice in kTexts, the map
  // would keep its first text.
  std::map<String, String> texts(std::begin(kTexts), std::end(kTexts));
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const String key = kStoredKeys[i];
    const auto given = texts.find(key);
    // A key with no given text must be stored with the key itself as its text: entry 0, key 8000,
    // is expected as Name 8000 and Text 8000.
    const String expected = given != texts.end() ? given->second : key;
    EXPECT_EQ(stored[i], std::make_pair(key, expected)) << "entry " << i;
    // Checks the same expectation through the runtime lookup, so a text that is stored correctly
    // but loaded differently also fails.
    EXPECT_EQ(ReportResources().Get(key), expected) << StringToUtf8(key);
  }
  // Every given text has its key in the table.
  for (const auto& [key, text] : kTexts)
    EXPECT_NE(std::find(std::begin(kStoredKeys), std::end(kStoredKeys), String(key)),
              std::end(kStoredKeys))
        << StringToUtf8(key);
  // The engine's own table is there beside it, blanks kept; lookups ignore letter case.
  EXPECT_EQ(ReportResources().Get(u"clFirstPass"), u"First pass: page ");
  // Mixed case still finds the ProgressWait entry, which shows that lookup folds case.
  EXPECT_EQ(ReportResources().Get(u"proGRESSwait"), u"Please wait");
  // A numeric id reaches the entry whose key is its decimal digits, here 8707.
  EXPECT_EQ(ResourceStringById(8707), u"Adobe PDF file (*.pdf)|*.pdf");
}

#ifndef _WIN32
// xmllint and Python's ElementTree read the table as it is stored.
TEST(ExportStrings, OutsideXmlReadersAcceptTheTable) {
  // A name of this process's own: test runs of other checkouts may run beside this one.
  const auto file = std::filesystem::temp_directory_path() /
                    ("velmora_export_strings_" + std::to_string(::getpid()) + ".xml");
  // The table is written in binary mode so the bytes on disk are exactly the table's bytes.
  std::ofstream(file, std::ios::binary) << ExportStringTable();
  const std::string path = file.string();
  // xmllint --noout parses the file without printing it, and a zero exit status means the file is
  // well-formed.
  EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
  // The Python check asserts four things: the root is Resources with CodePage 1252, every child is
  // a StrRes with a non-empty Name and Text, and entry 8989 reads Confirmation Reading. Any failed
  // assert gives a non-zero exit status.
  const std::string python =
      "python3 -c \"import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); "
      "assert r.tag == 'Resources' and r.get('CodePage') == '1252'; "
      "assert all(c.tag == 'StrRes' and c.get('Name') and c.get('Text') for c in r); "
      "assert r.find(\\\"StrRes[@Name='8989']\\\").get('Text') == 'Confirmation Reading'\" '" +
      path + "'";
  EXPECT_EQ(std::system(python.c_str()), 0);
  // EXPECT failures do not end the test, so the file is removed in every run that reaches this
  // point.
  std::filesystem::remove(file);
}
#endif
