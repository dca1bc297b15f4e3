// Report templates: a report over a template stores only what differs, finds its template beside
// itself or in the program's folder, and InheritFromTemplate carries a report's objects,
// variables and script onto a template, dropping or renaming duplicates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/files.h"
#include "base/scratch_dir.h"
#include "file_text_fixture.h"
#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxMemoView.h"
#include "report/frxOutputServices.h"
#include "report/frxPages.h"
#include "report/frxUtils.h"

namespace {

// Creates a T under the parent, names it and returns it so a setter can follow. For example:
// Make<TfrxMemoView>(page, u"Memo1")->SetText(...).
template <class T>
T* Make(TfrxComponent* parent, const String& name) {
  auto* object = new T(parent);
  object->SetName(name);
  return object;
}

// The template: a page holding a child band and a memo, a variable and a script.
void SaveTemplate(const String& fileName, const String& language = u"PascalScript") {
  TfrxReport base(nullptr);
  Make<TfrxDataPage>(&base, u"Data");
  auto* page = Make<TfrxReportPage>(&base, u"Page1");
  Make<TfrxChild>(page, u"Child1");
  Make<TfrxMemoView>(page, u"Memo1")->SetText(u"Post office");
  base.Variables().Set(u"Office", u"'16000'");
  base.SetScriptLanguage(language);
  base.ScriptText().SetText(u"procedure Base;\r\nbegin\r\nend;\r\n\r\nbegin\r\nend.");
  base.SaveToFile(fileName);
}

struct TemplateFixture : ::testing::Test {
  TScratchDir Dir;
  // Returned each time the report asks what to do with duplicate names. It starts as Cancel.
  TfrxDuplicatesAnswer Answer = TfrxDuplicatesAnswer::Cancel;
  // Counts how many times that question was asked.
  int Asked = 0;

  void SetUp() override {
    // Replaces the duplicates question with the fixture's answer. The lambda captures this, so
    // TearDown clears it before the fixture goes away.
    OutputServices().AskDuplicates = [this] {
      ++Asked;
      return Answer;
    };
  }
  void TearDown() override { OutputServices().AskDuplicates = nullptr; }

  // A report of its own in the scratch folder: a title band whose child band and one memo have
  // names the template has too.
  void FillOwn(TfrxReport& report) {
    // The report's own file in the scratch folder. The cancel test checks that this name survives.
    report.SetFileName(Dir / u"own.fr3");
    Make<TfrxDataPage>(&report, u"Data");
    auto* page = Make<TfrxReportPage>(&report, u"Page1");
    auto* title = Make<TfrxReportTitle>(page, u"Title1");
    Make<TfrxMemoView>(title, u"Memo1")->SetText(u"mine");
    Make<TfrxMemoView>(title, u"Memo2")->SetText(u"unique");
    // The title's child band is a Child1 placed on the page. Together with Memo1 and the variable
    // Office, it clashes with the template. Memo2 and the variable Mine are unique.
    title->SetChild(Make<TfrxChild>(page, u"Child1"));
    report.Variables().Set(u"Office", u"'31000'");
    report.Variables().Set(u"Mine", 1);
    // The own script calls Mine. After inheriting, it appears after the template's script.
    report.ScriptText().SetText(u"begin\r\n  Mine;\r\nend.");
  }
};

TEST_F(TemplateFixture, AReportOverATemplateStoresOnlyWhatDiffers) {
  SaveTemplate(Dir / u"base.fr3");
  TfrxReport report(nullptr);
  report.SetFileName(Dir / u"child.fr3");
  // The relative name is resolved beside child.fr3, and the template's objects are loaded at once.
  report.SetParentReport(u"base.fr3");
  ASSERT_NE(report.ParentReportObject(), nullptr);
  auto* memo = dynamic_cast<TfrxMemoView*>(report.FindObject(u"Memo1"));
  ASSERT_NE(memo, nullptr);
  // An object that came from the template is marked as an ancestor.
  EXPECT_TRUE(memo->IsAncestor());
  memo->SetText(u"Changed");
  Make<TfrxMemoView>(report.FindObject(u"Page1"), u"Own")->SetText(u"own");
  report.Variables().Set(u"Office", u"'31000'");
  report.SaveToFile(Dir / u"child.fr3");

  // In the saved file, template objects appear as inherited elements holding only what changed.
  // Memo1 carries just its new Text, and Child1 is an empty element. The own memo is written in
  // full. The changed variable is written as an item with InheritedName.
  const std::string xml = FileText(Dir / u"child.fr3");
  EXPECT_NE(xml.find("ParentReport=\"base.fr3\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<inherited Name=\"Page1\">"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<inherited Name=\"Child1\"/>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<inherited Name=\"Memo1\" Text=\"Changed\"/>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<TfrxMemoView Name=\"Own\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<item InheritedName=\"Office\" Value=\"'31000'\"/>"), std::string::npos)
      << xml;

  TfrxReport loaded(nullptr);
  // Under the load lock the template is read inside the report's own read.
  loaded.EngineOptions().EnableThreadSafe = true;
  ASSERT_TRUE(loaded.LoadFromFile(Dir / u"child.fr3"));
  EXPECT_EQ(loaded.Errors().Count(), 0) << StringToUtf8(loaded.Errors().Text());
  ASSERT_NE(loaded.ParentReportObject(), nullptr);
  // The template's Office and the report's override form a single variable.
  EXPECT_EQ(loaded.Variables().Count(), 1);
  EXPECT_EQ(loaded.Variables().Get(u"Office"), Variant(u"'31000'"));
  // Memo text reads back with a trailing CRLF.
  EXPECT_EQ(dynamic_cast<TfrxMemoView*>(loaded.FindObject(u"Memo1"))->Text(), u"Changed\r\n");
  EXPECT_NE(loaded.FindObject(u"Own"), nullptr);
  EXPECT_NE(loaded.FindObject(u"Child1"), nullptr);
  // The script is the template's, starting with procedure Base.
  EXPECT_EQ(loaded.ScriptText().Strings(0), u"procedure Base;");
  loaded.SaveToFile(Dir / u"again.fr3");
  // Saving the loaded report again gives a byte-for-byte identical file.
  EXPECT_EQ(FileText(Dir / u"again.fr3"), xml);

  // An empty name ends the inheritance.
  loaded.SetParentReport({});
  // Clearing the name drops the template object and its ancestor marks.
  EXPECT_EQ(loaded.ParentReportObject(), nullptr);
  EXPECT_FALSE(loaded.FindObject(u"Memo1")->IsAncestor());
}

// The template is first saved only in the program's folder.
TEST_F(TemplateFixture, ARelativeTemplateNameIsFoundBesideTheReportElseInTheProgramsFolder) {
  const String name = u"velmora_template_test.fr3";
  const String inProgramFolder = TfrxReport::GetApplicationFolder() + name;
  SaveTemplate(inProgramFolder);
  struct TRemove {
    String File;
    // The destructor deletes the template from the program's folder on every exit from the test,
    // including a failed ASSERT.
    ~TRemove() { DeleteFile(File); }
  } remove{inProgramFolder};

  TfrxReport report(nullptr);
  report.SetFileName(Dir / u"report.fr3");
  report.SetParentReport(name);
  // Nothing of that name lies beside report.fr3 yet, so the program folder's copy is used.
  EXPECT_NE(report.FindObject(u"Child1"), nullptr) << "from the program's folder";
  // Loading a template does not change the report's own file name.
  EXPECT_EQ(report.FileName(), Dir / u"report.fr3");

  TfrxReport beside(nullptr);
  Make<TfrxDataPage>(&beside, u"Data");
  Make<TfrxMemoView>(Make<TfrxReportPage>(&beside, u"Beside"), u"BesideMemo");
  // A different template with the same name is now saved beside the report.
  beside.SaveToFile(Dir / name);
  report.SetParentReport(name);
  // The copy beside the report wins. Its objects replace those of the earlier template, so Child1
  // is gone.
  EXPECT_NE(report.FindObject(u"BesideMemo"), nullptr) << "beside the report first";
  EXPECT_EQ(report.FindObject(u"Child1"), nullptr);
}

TEST_F(TemplateFixture, InheritingWithDeleteDropsTheDuplicates) {
  SaveTemplate(Dir / u"base.fr3");
  TfrxReport report(nullptr);
  FillOwn(report);
  // With imDelete, no question is asked and the report's own duplicates are dropped.
  ASSERT_TRUE(report.InheritFromTemplate(Dir / u"base.fr3", imDelete));
  EXPECT_EQ(Asked, 0);
  EXPECT_EQ(report.ParentReport(), u"base.fr3");
  auto* memo = dynamic_cast<TfrxMemoView*>(report.FindObject(u"Memo1"));
  // Memo1 is now the template's: its text and its parent, Page1.
  EXPECT_EQ(memo->Text(), u"Post office\r\n") << "the template's object stays";
  EXPECT_EQ(memo->Parent(), report.FindObject(u"Page1"));
  auto* title = dynamic_cast<TfrxReportTitle*>(report.FindObject(u"Title1"));
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(title->IsAncestor());
  EXPECT_EQ(report.FindObject(u"Memo2")->Parent(), title);
  // The title's child link was moved to the template's Child1, which is an ancestor object.
  EXPECT_EQ(title->Child(), report.FindObject(u"Child1"));
  EXPECT_TRUE(report.FindObject(u"Child1")->IsAncestor());
  // The duplicate variable takes the template's value, and the unique variable Mine stays. No
  // renamed copy is made.
  EXPECT_EQ(report.Variables().Get(u"Office"), Variant(u"'16000'"));
  EXPECT_EQ(report.Variables().Get(u"Mine"), Variant(1));
  EXPECT_EQ(report.Variables().IndexOf(u"Office_renamed"), -1);
  // The own script is appended after the template's. It sits inside a Pascal brace comment under a
  // banner line.
  EXPECT_EQ(report.ScriptText().Text(),
            u"procedure Base;\r\nbegin\r\nend;\r\n\r\nbegin\r\nend.\r\n{\r\n"
            u"**********Script from parent report**********\r\nbegin\r\n  Mine;\r\nend.\r\n}\r\n");
}

TEST_F(TemplateFixture, InheritingWithRenameRenamesDuplicatesAndTheirReferences) {
  SaveTemplate(Dir / u"base.fr3", u"C++Script");
  TfrxReport report(nullptr);
  FillOwn(report);
  Answer = TfrxDuplicatesAnswer::Rename;
  // With no mode given, the report asks once and gets Rename.
  ASSERT_TRUE(report.InheritFromTemplate(Dir / u"base.fr3"));
  EXPECT_EQ(Asked, 1);
  auto* title = dynamic_cast<TfrxReportTitle*>(report.FindObject(u"Title1"));
  ASSERT_NE(title, nullptr);
  ASSERT_NE(title->Child(), nullptr);
  // The own Child1 became Child2, and the title's link followed the rename.
  EXPECT_EQ(title->Child()->Name(), u"Child2");
  EXPECT_FALSE(title->Child()->IsAncestor());
  // The own Memo1 took the next free name. Memo2 is already used, so it became Memo3, keeping its
  // text and parent.
  auto* renamed = dynamic_cast<TfrxMemoView*>(report.FindObject(u"Memo3"));
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->Text(), u"mine\r\n");
  EXPECT_EQ(renamed->Parent(), title);
  EXPECT_EQ(report.Variables().Get(u"Office"), Variant(u"'16000'"));
  // The own value of the duplicate variable survives under the name Office_renamed.
  EXPECT_EQ(report.Variables().Get(u"Office_renamed"), Variant(u"'31000'"));
  const String script = report.ScriptText().Text();
  EXPECT_NE(script.find(u"end.\r\n/*\r\n**********Script from parent report**********\r\nbegin"),
            String::npos)
      << StringToUtf8(script);
  EXPECT_TRUE(script.ends_with(u"end.\r\n*/\r\n")) << StringToUtf8(script);
}

TEST_F(TemplateFixture, CancellingTheDuplicateQuestionLeavesTheReportAsItWas) {
  SaveTemplate(Dir / u"base.fr3");
  TfrxReport report(nullptr);
  FillOwn(report);
  Answer = TfrxDuplicatesAnswer::Cancel;
  // Cancel makes InheritFromTemplate return false after a single question.
  EXPECT_FALSE(report.InheritFromTemplate(Dir / u"base.fr3"));
  EXPECT_EQ(Asked, 1);
  // No template is attached and none of the report's objects, variables or file name changed.
  EXPECT_EQ(report.ParentReportObject(), nullptr);
  EXPECT_EQ(report.ParentReport(), u"");
  EXPECT_EQ(dynamic_cast<TfrxMemoView*>(report.FindObject(u"Memo1"))->Text(), u"mine\r\n");
  EXPECT_EQ(report.Variables().Get(u"Office"), Variant(u"'31000'"));
  EXPECT_EQ(report.FileName(), Dir / u"own.fr3");
  // The report's own file is no template of itself.
  EXPECT_FALSE(report.InheritFromTemplate(Dir / u"own.fr3", imDelete));
}

}  // namespace

namespace {

// A template whose title band is empty and whose script holds `script`.
void SaveScriptTemplate(const String& fileName, const String& script) {
  // No data page is added. The title band is given a size of 700 by 20.
  TfrxReport base(nullptr);
  auto* page = Make<TfrxReportPage>(&base, u"Page1");
  Make<TfrxReportTitle>(page, u"Title1")->SetBounds(0, 0, 700, 20);
  base.ScriptText().SetText(script);
  base.SaveToFile(fileName);
}

// A report over that template whose memo on the template's title shows `text`.
void FillOverTemplate(TfrxReport& report, const String& folder, const String& text) {
  report.SetFileName(folder + u"child.fr3");
  // Setting the parent report loads the template, so the template's Title1 can be found to hold
  // the new memo.
  report.SetParentReport(u"base.fr3");
  auto* memo = Make<TfrxMemoView>(report.FindObject(u"Title1"), u"Greeting");
  memo->SetBounds(0, 0, 300, 20);
  memo->SetText(text);
  // The report's own script is an empty main block. The procedures come from the template.
  report.ScriptText().SetText(u"begin\r\nend.");
}

}  // namespace

TEST_F(TemplateFixture, AReportCallsTheProceduresOfItsTemplatesScript) {
  // The template's function calls a function the inheriting report adds.
  SaveScriptTemplate(Dir / u"base.fr3",
                     u"function TemplateGreeting: String;\r\nbegin\r\n"
                     u"  Result := 'Office ' + OfficeCode;\r\nend;\r\n\r\nbegin\r\nend.");
  TfrxReport report(nullptr);
  FillOverTemplate(report, Dir.Path(), u"[TemplateGreeting]");
  // OfficeCode is declared only by the inheriting report, yet the template's function calls it.
  report.AddFunction(u"function OfficeCode: String");
  struct TOffice : TObject {
    Variant Code(const String& name, Variant&) {
      // The name arrives in upper case. Any other name gives an empty Variant.
      return name == u"OFFICECODE" ? Variant(u"16000") : Variant();
    }
  } office;
  report.OnUserFunction = TfrxUserFunctionEvent(&office, &TOffice::Code);
  // Bracketed, the memo's text calls the template's function while the report runs.
  ASSERT_TRUE(report.PrepareReport()) << StringToUtf8(report.Errors().Text());
  ASSERT_EQ(report.PreviewPages()->Count(), 1);
  auto* memo =
      dynamic_cast<TfrxMemoView*>(report.PreviewPages()->GetPage(0)->FindObject(u"Greeting"));
  ASSERT_NE(memo, nullptr);
  // Trim removes the line ending that memo text carries.
  EXPECT_EQ(Trim(memo->Text()), u"Office 16000");
}

TEST_F(TemplateFixture, AnErrorInTheTemplatesScriptNamesTheTemplate) {
  SaveScriptTemplate(Dir / u"base.fr3", u"begin\r\n  x := ;\r\nend.");
  TfrxReport report(nullptr);
  // Silent mode keeps the error in the list without showing it.
  report.EngineOptions().NewSilentMode = simSilent;
  FillOverTemplate(report, Dir.Path(), u"text");
  EXPECT_FALSE(report.PrepareReport());
  // The error names the template file and the line within its script.
  EXPECT_NE(report.Errors().Text().find(u"Parent report: base.fr3 Line: 2:"), String::npos)
      << StringToUtf8(report.Errors().Text());
}
