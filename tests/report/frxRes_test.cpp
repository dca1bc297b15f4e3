// The report engine's texts: the built-in table, lookup rules, string-table files and help.
#include "report/frxRes.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "base/classinfo.h"
#include "base/numbers.h"
#include "report/frxChm.h"
#include "report/frxUtils.h"
#include "report/frxrcClass.h"
#include "script/fs_messages.h"

namespace {

// Get matches keys regardless of case and, for a key it lacks, answers with the key minus a
// leading "!"; ResourceStringById reaches the table by number, and UpdateScriptResources copies
// its texts into script variables such as SIdUndeclared.
TEST(ReportTexts, TheBuiltInTableAnswersByKeyAndNumber) {
  struct Case {
    const char16_t* Key;
    const char16_t* Text;
  };
  const Case cases[] = {
      {u"1", u"OK"},
      {u"207", u"Other"},         // stored as "!Other"
      {u"cLcAnCeL", u"Cancel"},   // keys ignore case
      {u"5000", u"5000"},         // absent: the key itself
      {u"!abc", u"abc"},          // absent, and its "!" dropped
      {u"clFirstPass", u"First pass: page "},
      {u"clCantRen", u"Could not rename %s, it was introduced in the ancestor report"},
      {u"prDupl", u"prDupl"},
      {u"SIdUndeclared", u"Undeclared identifier: "},
      {u"Code39 Extended", u"Code39 Extended"},
      {u"mbError", u"Error"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReportResources().Get(c.Key), c.Text) << StringToUtf8(c.Key);
  EXPECT_EQ(ResourceStringById(100), u"Preview");
  ReportResources().UpdateScriptResources();
  EXPECT_EQ(SIdUndeclared, u"Undeclared identifier: ");
  EXPECT_EQ(Format(ReportResources().Get(u"clDSNotExist"), {u"Foo"}), u"Dataset \"Foo\" does not exist");
}

TEST(ReportTexts, TheBuiltInTableEndsWithTheKeysOfFeaturesThisSystemLacks) {
  // The regex takes each StrRes element's Name and Text in document order, so keys[i] and texts[i]
  // belong to the same entry.
  const std::string table(ClassStringTable());
  const std::regex entry("<StrRes Name=\"([^\"]*)\" Text=\"([^\"]*)\"/>");
  std::vector<std::string> keys, texts;
  for (auto it = std::sregex_iterator(table.begin(), table.end(), entry); it != std::sregex_iterator();
       ++it) {
    keys.push_back((*it)[1].str());
    texts.push_back((*it)[2].str());
  }
  ASSERT_EQ(keys.size(), 234u);
  const std::vector<std::string> tail{"rave0", "rave1", "rave2", "rave3", "rave4", "rpEditRep",
                                      "rpEditAlias"};
  // n is signed so end() - n - 1 stays iterator arithmetic; clDSNotExist must come just before the
  // seven tail keys, each stored with its key as its text.
  const auto n = static_cast<std::ptrdiff_t>(tail.size());
  EXPECT_EQ(*(keys.end() - n - 1), "clDSNotExist");
  EXPECT_EQ(std::vector<std::string>(keys.end() - n, keys.end()), tail);
  EXPECT_EQ(std::vector<std::string>(texts.end() - n, texts.end()), tail) << "their key as text";
}

TEST(ReportTexts, RegisteringAgainReplacesInPlace) {
  TfrxResources resources;
  // Add and AddW store under a case-insensitive key, so "ABC" overwrites "abc" instead of adding a
  // second entry.
  resources.Add(u"abc", u"first");
  resources.AddW(u"ABC", u"second");
  EXPECT_EQ(resources.Get(u"Abc"), u"second");
  // AddStrings reads CR LF separated name=value lines; a line without "=" or with an empty name
  // adds no text, and "key2=" leaves Get answering with the key as for an absent one.
  resources.AddStrings(u"key1=text one\r\nno equals sign\r\n=no key\r\nkey2=");
  EXPECT_EQ(resources.Get(u"key1"), u"text one");
  EXPECT_EQ(resources.Get(u"no equals sign"), u"no equals sign");
  EXPECT_EQ(resources.Get(u"key2"), u"key2");
  resources.Clear();
  EXPECT_EQ(resources.Get(u"abc"), u"abc");
}

TEST(ReportTexts, StringTablesInTheirFormsAndOtherRoots) {
  // "é" as its two UTF-8 bytes written as 8-bit characters.
  const std::string utf8AsAnsi = "<StrRes Name=\"e\" Text=\"\xC3\xA9t\xC3\xA9\"/>";
  struct Case {
    std::string Table;
    const char16_t* Expected;  // the text of key "e"
    std::uint32_t CodePage;
  };
  // With no encoding declared the UTF-8 bytes still give "été", while a UTF-8 declaration decodes
  // the bytes once; a root other than Resources reads nothing and leaves code page 0, and a Str
  // element is skipped though CodePage is kept.
  const Case cases[] = {
      {"<?xml version=\"1.0\"?><Resources CodePage=\"1252\">" + utf8AsAnsi + "</Resources>",
       u"\u00E9t\u00E9", 1252},
      {"<?xml version=\"1.1\" encoding=\"utf-8\"?><Resources CodePage=\"1256\">"
       "<StrRes Name=\"e\" Text=\"\xC3\x83\xC2\xA9\"/></Resources>",
       u"\u00C3\u00A9", 1256},
      {"<?xml version=\"1.1\"?><Other CodePage=\"1\"><StrRes Name=\"e\" Text=\"x\"/></Other>", u"e",
       0},
      {"<?xml version=\"1.1\"?><Resources CodePage=\"1\"><Str Name=\"e\" Text=\"x\"/></Resources>",
       u"e", 1},
  };
  for (const Case& c : cases) {
    TfrxResources resources;
    // Presetting SIdUndeclared shows that AddXML refreshes script texts from the table it loaded.
    SIdUndeclared = u"stale";
    resources.AddXML(c.Table);
    EXPECT_EQ(SIdUndeclared, u"SIdUndeclared");  // refreshed from this table, which lacks it
    EXPECT_EQ(resources.Get(u"e"), c.Expected) << c.Table;
    EXPECT_EQ(resources.CP(), c.CodePage);
  }
  // The loop left SIdUndeclared holding its own key; this restores the built-in text.
  ReportResources().UpdateScriptResources();
  TfrxResources resources;
  // A Resources root without CodePage raises EConvertError, and no entry of that table is kept.
  EXPECT_THROW(resources.AddXML("<?xml version=\"1.1\"?><Resources><StrRes Name=\"a\" Text=\"b\"/>"
                                "</Resources>"),
               EConvertError);
  EXPECT_EQ(resources.Get(u"a"), u"a");
  resources.LoadFromFile(u"no such file.frc");  // ignored
}

// Help picks the page by the sender's registered class name: TFRXSYNTAXMEMO leads to the Script
// page, THelpCall to the contents.
class THelpCall : public TObject {
  VELMORA_CLASS(THelpCall, TObject)
};
class TFRXSYNTAXMEMO : public TObject {
  VELMORA_CLASS(TFRXSYNTAXMEMO, TObject)
};

TEST(ReportTexts, HelpOpensTheSendersPageOrTheContents) {
  std::vector<String> opened;
  // The handler records paths instead of opening a viewer; it is removed before the vector it
  // captures goes out of scope.
  SetHtmlHelpHandler([&](void*, const String& path) { opened.push_back(path); });
  TFRXSYNTAXMEMO memo;
  THelpCall other;
  ReportResources().Help(&memo);
  ReportResources().Help(&other);
  ReportResources().Help(nullptr);
  SetHtmlHelpHandler(nullptr);
  const String file = GetModuleFolder() + u"ReportUser.chm";
  EXPECT_EQ(opened, (std::vector<String>{file + u"::/Script.htm", file, file}));
}

}  // namespace
