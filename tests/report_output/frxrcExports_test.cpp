// The export string table: well-formed for outside XML readers, and read back text for text.
#include "report_output/frxrcExports.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "report/frxRes.h"
#include "report_output/frxOutputStartup.h"

TEST(ExportStrings, EveryTextReadsBackExactly) {
  StartReportOutput();
  const std::string table(ExportStringTable());
  const std::regex entry("<StrRes Name=\"([^\"]*)\" Text=\"([^\"]*)\"/>");
  int entries = 0;
  for (auto it = std::sregex_iterator(table.begin(), table.end(), entry); it != std::sregex_iterator();
       ++it, ++entries) {
    const String key = Utf8ToString((*it)[1].str());
    EXPECT_EQ(ReportResources().Get(key), Utf8ToString((*it)[2].str())) << (*it)[1].str();
  }
  EXPECT_GT(entries, 0);
  // The engine's own table is there beside it, blanks kept; keys without text read as themselves.
  EXPECT_EQ(ReportResources().Get(u"clFirstPass"), u"First pass: page ");
  EXPECT_EQ(ReportResources().Get(u"proGRESSwait"), u"Please wait");
  EXPECT_EQ(ResourceStringById(8707), u"Adobe PDF file (*.pdf)|*.pdf");
  EXPECT_EQ(ResourceStringById(8800), u"8800");
  EXPECT_EQ(ReportResources().Get(u"HTMLNavFirst"), u"HTMLNavFirst");
}

#ifndef _WIN32
// xmllint and Python's ElementTree read the table as it is stored.
TEST(ExportStrings, OutsideXmlReadersAcceptTheTable) {
  // A name of this process's own: test runs of other checkouts may run beside this one.
  const auto file = std::filesystem::temp_directory_path() /
                    ("velmora_export_strings_" + std::to_string(::getpid()) + ".xml");
  std::ofstream(file, std::ios::binary) << ExportStringTable();
  const std::string path = file.string();
  EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
  const std::string python =
      "python3 -c \"import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); "
      "assert r.tag == 'Resources' and r.get('CodePage') == '1252'; "
      "assert all(c.tag == 'StrRes' and c.get('Name') and c.get('Text') for c in r); "
      "assert r.find(\\\"StrRes[@Name='8989']\\\").get('Text') == 'Confirmation Reading'\" '" +
      path + "'";
  EXPECT_EQ(std::system(python.c_str()), 0);
  std::filesystem::remove(file);
}
#endif
