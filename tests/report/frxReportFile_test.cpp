// Report files: the password in its stored form, the nested datasets, variables and styles, what
// a load keeps of the host's settings, the data page, files that are missing or fail to write,
// and reports inside window descriptions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "base/files.h"
#include "base/filer.h"
#include "base/scratch_dir.h"
#include "base/textform.h"
#include "file_text_fixture.h"
#include "data/adodb.h"
#include "report/frxClass.h"
#include "report/frxDBSet.h"
#include "report/frxDataSet.h"
#include "report/frxMemoView.h"
#include "report/frxOutputServices.h"
#include "report/frxPages.h"
#include "report/frxPreviewBase.h"
#include "data/scratch_register.h"
#include "base/strutils.h"
#include "report/frxStyles.h"
#include "report/frxUtils.h"
#include "test_util.h"

namespace {

// The password prompt answered by the test.
struct ReportFileFixture : ::testing::Test {
  // When empty, the prompt answers with a default TfrxPasswordAnswer. Asked counts the prompts and
  // Boxes collects the error box texts.
  std::optional<TfrxPasswordAnswer> Answer;
  int Asked = 0;
  std::vector<String> Boxes;
  TScratchDir Dir;

  void SetUp() override {
    OutputServices().AskPassword = [this] {
      ++Asked;
      return Answer.value_or(TfrxPasswordAnswer{});
    };
    SetErrorBoxHandler([this](const String& text) { Boxes.push_back(text); });
  }
  // Both hooks are global and capture this, so they must be replaced before the fixture is
  // destroyed.
  void TearDown() override {
    OutputServices().AskPassword = nullptr;
    SetErrorBoxHandler([](const String&) {});
  }
};

// A report with a data page, a page and a memo, a dataset item, two categories of variables, a
// style, engine and preview options and a password.
void FillSample(TfrxReport& report, TfrxDataSet*& dataSet) {
  // A variable category is an entry whose name starts with a space, and AddVariable files each
  // variable under the category named without that space.
  auto* data = new TfrxDataPage(&report);
  data->SetName(u"Data");
  auto* users = new TfrxUserDataSet(data);
  users->SetName(u"Users");
  users->SetUserName(u"People");
  dataSet = users;
  // The dataset is also listed in the report's DataSets, which a load links back to the loaded
  // object.
  report.DataSets().Add(users);
  auto* page = new TfrxReportPage(&report);
  page->SetName(u"Page1");
  auto* memo = new TfrxMemoView(page);
  memo->SetName(u"Memo1");
  memo->SetText(u"[People.\"Name\"]");
  TfrxVariables& v = report.Variables();
  v.Add()->SetName(u" Office");
  v.AddVariable(u"Office", u"Code", u"'16000'");
  v.AddVariable(u"Office", u"City", u"'Alger'");
  v.Add()->SetName(u" Dates");
  v.AddVariable(u"Dates", u"From", u"Date - 30");
  TfrxStyleItem* style = report.Styles().Add();
  style->SetName(u"Title");
  style->Font()->SetSize(14);
  report.EngineOptions().DoublePass = true;
  report.PreviewOptions().OutlineVisible = true;
  report.ReportOptions().Password = u"Abc123";
}

TEST_F(ReportFileFixture, APasswordIsStoredShiftedAndTheFileReadsBackToTheSameBytes) {
  TfrxReport report(nullptr);
  TfrxDataSet* dataSet = nullptr;
  FillSample(report, dataSet);
  const String fileName = Dir / u"list.fr3";
  // Saving writes the password in a changed form but leaves the text in memory plain.
  report.SaveToFile(fileName);
  EXPECT_EQ(report.ReportOptions().Password, u"Abc123") << "the password in memory stays plain";
  const std::string saved = FileText(fileName);
  EXPECT_NE(saved.find("ReportOptions.Password=\"7XY'()\""), std::string::npos) << saved;

  // The prompt gives the right password, so the load asks once and restores the plain text.
  Answer = TfrxPasswordAnswer{true, u"Abc123"};
  TfrxReport copy(nullptr);
  ASSERT_TRUE(copy.LoadFromFile(fileName));
  EXPECT_EQ(Asked, 1);
  EXPECT_EQ(copy.Errors().Count(), 0) << StringToUtf8(copy.Errors().Text());
  EXPECT_EQ(copy.ReportOptions().Password, u"Abc123");
  EXPECT_EQ(copy.FileName(), fileName);
  // Two categories and three variables make 5 entries.
  EXPECT_EQ(copy.Variables().Count(), 5);
  EXPECT_EQ(copy.Variables().Get(u"City"), Variant(u"'Alger'"));
  ASSERT_EQ(copy.Styles().Count(), 1);
  EXPECT_EQ(copy.Styles().Items(0)->Font()->Size(), 14);
  ASSERT_EQ(copy.DataSets().Count(), 1);
  EXPECT_EQ(copy.DataSets().Items(0)->DataSet(), copy.FindObject(u"Users"));
  // Saving the loaded copy gives the same bytes as the first save, so the round trip loses and
  // reorders nothing.
  const String again = Dir / u"again.fr3";
  copy.SaveToFile(again);
  EXPECT_EQ(FileText(again), saved);

  // The file is kept for the check by xmllint and ElementTree.
  if (const char* dir = std::getenv("VELMORA_REPORT_FILE_CHECK_DIR")) {
    std::filesystem::create_directories(dir);
    std::ofstream(std::filesystem::path(dir) / "report.fr3", std::ios::binary) << saved;
  }
}

TEST_F(ReportFileFixture, PasswordsOnLoading) {
  TfrxReport plain(nullptr);
  new TfrxReportPage(&plain);
  // A report with no password shows that loading it never calls the prompt.
  TMemoryStream withoutPassword;
  plain.SaveToStream(withoutPassword);
  withoutPassword.SetPosition(0);
  TfrxReport copy(nullptr);
  copy.LoadFromStream(withoutPassword);
  EXPECT_EQ(Asked, 0) << "a report without a password prompts for nothing";

  // Codes below 10 wrap within 16 bits and come back.
  TfrxReport locked(nullptr);
  (new TfrxReportPage(&locked))->SetName(u"Page1");
  locked.ReportOptions().Password = String(u"\x05z");
  TMemoryStream stream;
  locked.SaveToStream(stream);
  stream.SetPosition(0);
  // A wrong answer refuses the load: the report keeps no pages and one error box appears.
  Answer = TfrxPasswordAnswer{true, u"wrong"};
  TfrxReport refused(nullptr);
  refused.LoadFromStream(stream);
  EXPECT_EQ(Asked, 1);
  EXPECT_EQ(refused.PagesCount(), 0) << "a refused password clears the report";
  EXPECT_EQ(Boxes.size(), 1u);

  // Each load must read from the start of the stream, so the position is reset first.
  stream.SetPosition(0);
  Answer = TfrxPasswordAnswer{true, String(u"\x05z")};
  TfrxReport opened(nullptr);
  opened.LoadFromStream(stream);
  EXPECT_EQ(opened.ReportOptions().Password, String(u"\x05z"));
  EXPECT_NE(opened.FindObject(u"Page1"), nullptr);
}

TEST_F(ReportFileFixture, LoadingKeepsTheHostsSettingsAndTakesTheStoredOnes) {
  TfrxReport stored(nullptr);
  stored.IniFile = u"stored.ini";
  stored.ShowProgress = false;
  stored.OldStyleProgress = true;
  stored.StoreInDFM = false;
  stored.EngineOptions().ConvertNulls = false;
  stored.EngineOptions().IgnoreDevByZero = true;
  stored.EngineOptions().DoublePass = true;
  stored.EngineOptions().MaxMemSize = 99;
  stored.PreviewOptions().OutlineVisible = true;
  stored.PreviewOptions().OutlineWidth = 200;
  stored.PreviewOptions().OutlineExpand = false;
  stored.PreviewOptions().PagesInCache = 7;
  stored.PreviewOptions().ThumbnailVisible = true;
  stored.PreviewOptions().Zoom = 2;
  stored.PrintOptions().Copies = 4;
  TMemoryStream stream;
  stored.SaveToStream(stream);
  stream.SetPosition(0);

  TfrxReport host(nullptr);
  host.IniFile = u"host.ini";
  host.EngineOptions().MaxMemSize = 20;
  host.EngineOptions().NewSilentMode = simSilent;
  host.PreviewOptions().Zoom = 0.5;
  // The stream holds ShowProgress false, OldStyleProgress true, StoreInDFM false, MaxMemSize 99
  // and Zoom 2. After the load the host still has its own ini file, those three defaults,
  // MaxMemSize 20, silent mode and zoom 0.5, and every other option set above comes from the file.
  host.LoadFromStream(stream);
  EXPECT_EQ(host.IniFile, u"host.ini");
  EXPECT_TRUE(host.ShowProgress);
  EXPECT_FALSE(host.OldStyleProgress);
  EXPECT_TRUE(host.StoreInDFM);
  EXPECT_EQ(host.EngineOptions().MaxMemSize, 20);
  EXPECT_EQ(host.EngineOptions().NewSilentMode, simSilent);
  EXPECT_EQ(host.PreviewOptions().Zoom, 0.5L);
  EXPECT_FALSE(host.EngineOptions().ConvertNulls);
  EXPECT_TRUE(host.EngineOptions().IgnoreDevByZero);
  EXPECT_TRUE(host.EngineOptions().DoublePass);
  EXPECT_TRUE(host.PreviewOptions().OutlineVisible);
  EXPECT_EQ(host.PreviewOptions().OutlineWidth, 200);
  EXPECT_FALSE(host.PreviewOptions().OutlineExpand);
  EXPECT_EQ(host.PreviewOptions().PagesInCache, 7);
  EXPECT_TRUE(host.PreviewOptions().ThumbnailVisible);
  EXPECT_EQ(host.PrintOptions().Copies, 4);
}

TEST_F(ReportFileFixture, EveryLoadedReportHasADataPageHoldingTheDialogComponents) {
  TfrxReport stored(nullptr);
  auto* page = new TfrxReportPage(&stored);
  page->SetName(u"Page1");
  // The datasets are stored on the report page at 500,500, and the load moves them to the data
  // page.
  for (const char16_t* name : {u"A", u"B", u"C"}) {
    auto* users = new TfrxUserDataSet(page);
    users->SetName(name);
    users->SetLeft(500);
    users->SetTop(500);
  }
  // "Data" is taken: the data page gets a name of its own.
  (new TfrxMemoView(page))->SetName(u"Data");
  TMemoryStream stream;
  stored.SaveToStream(stream);
  stream.SetPosition(0);

  TfrxReport report(nullptr);
  report.LoadFromStream(stream);
  ASSERT_EQ(report.PagesCount(), 2);
  // The data page comes first, before Page1.
  auto* data = dynamic_cast<TfrxDataPage*>(report.Pages(0));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Name(), u"DataPage1");
  // The moved datasets are laid out in a row at top 0, 64 apart: left 60, 124 and 188.
  int left = 60;
  for (const char16_t* name : {u"A", u"B", u"C"}) {
    TfrxComponent* users = report.FindObject(name);
    EXPECT_EQ(users->Parent(), data);
    EXPECT_EQ(users->Left(), left);
    EXPECT_EQ(users->Top(), 0);
    left += 64;
  }

  // Loading an empty report into the same object replaces its contents. Only a data page remains,
  // this time named Data, since no object holds that name.
  TfrxReport empty(nullptr);
  TMemoryStream bare;
  empty.SaveToStream(bare);
  bare.SetPosition(0);
  report.LoadFromStream(bare);
  ASSERT_EQ(report.PagesCount(), 1);
  EXPECT_EQ(report.Pages(0)->Name(), u"Data");
}

// A missing file makes LoadFromFile return false and clears the pages, variables and file name.
// With true as the second argument it raises EFOpenError, which ErrorOf reports as the class name
// followed by the message.
TEST_F(ReportFileFixture, AMissingFileLeavesAnEmptyReportOrRaisesWhenAsked) {
  TfrxReport report(nullptr);
  new TfrxReportPage(&report);
  report.Variables().Set(u"X", 1);
  const String missing = Dir / u"missing.fr3";
  EXPECT_FALSE(report.LoadFromFile(missing));
  EXPECT_EQ(report.PagesCount(), 0);
  EXPECT_EQ(report.Variables().Count(), 0);
  EXPECT_EQ(report.FileName(), u"");
  EXPECT_EQ(ErrorOf([&] { report.LoadFromFile(missing, true); }).substr(0, 12), u"EFOpenError:");
}

// A view whose text cannot be written: the save fails half way.
class TfrxFailingView : public TfrxView {
  VELMORA_CLASS(TfrxFailingView, TfrxView)

 public:
  explicit TfrxFailingView(TComponent* owner) : TfrxView(owner) {}
  // Reading Broken throws, so a save fails when the writer reaches this published property, and
  // the setter ignores its value.
  String Broken() const { throw EWriteError(u"Stream write error"); }
  void SetBroken(const String&) {}
  static void Published(TPublished<TfrxFailingView>& p) {
    p.Property(u"Broken", &TfrxFailingView::Broken, &TfrxFailingView::SetBroken);
  }
};

// The second save fails part way. The old file's text must be unchanged and the directory must
// hold only list.fr3, so no partial or temporary file is left behind.
TEST_F(ReportFileFixture, AFailedSaveLeavesTheOldFileWholeAndNoTemporaryFile) {
  TfrxReport report(nullptr);
  (new TfrxReportPage(&report))->SetName(u"Page1");
  const String fileName = Dir / u"list.fr3";
  report.SaveToFile(fileName);
  const std::string before = FileText(fileName);
  (new TfrxFailingView(report.Pages(0)))->SetName(u"Broken1");
  EXPECT_EQ(ErrorOf([&] { report.SaveToFile(fileName); }), u"EWriteError: Stream write error");
  EXPECT_EQ(FileText(fileName), before);
  EXPECT_EQ(ListDirectory(Dir.Path(), u"*"), std::vector<String>{u"list.fr3"});
}

// A window holding a query, a report dataset over it and a report that lists the dataset.
class TListWindow : public TComponent {
  VELMORA_CLASS(TListWindow, TComponent)

 public:
  explicit TListWindow(TComponent* owner) : TComponent(owner) {}
  // Its components are stored inside its description, as a window's are.
  void GetChildren(const TGetChildProc& proc, TComponent*) override {
    for (int i = 0; i < ComponentCount(); ++i)
      if (TComponent* component = Components(i); !component->HasParent()) proc(component);
  }
};

// The window's text description, converted to binary and read as a stored window would be.
const char* const kListWindow = R"(object ListWindow: TListWindow
  object carnets_saisies: TADOQuery
    SQL.Strings = (
      'select * from carnet')
  end
  object Nbr_carnets: TfrxDBDataset
    UserName = 'Nbr_carnets_saisies'
    DataSet = carnets_saisies
  end
  object Rapport: TfrxReport
    ScriptText.Strings = (
      'begin'
      'end.')
    Datasets = <
      item
        DataSet = Nbr_carnets
        DataSetName = 'Nbr_carnets_saisies'
      end>
    Variables = <
      item
        Name = ' Office'
      end
      item
        Name = 'Code'
        Value = #39'16000'#39
      end>
    Style = <>
    object Page1: TfrxReportPage
      object Memo1: TfrxMemoView
        Left = 10
      end
      object Rows: TfrxMasterData
        Top = 100
        Height = 20
        DataSetName = 'Nbr_carnets_saisies'
        object Account: TfrxMemoView
          Width = 200
          Height = 18
          Memo.UTF8W = (
            '[Nbr_carnets_saisies."n_ccp"]')
        end
      end
    end
  end
end
)";

// Rewinds first, because the caller has just written the binary.
std::unique_ptr<TListWindow> ReadWindow(TStream& binary) {
  binary.SetPosition(0);
  auto window = std::make_unique<TListWindow>(nullptr);
  TReader reader(binary);
  reader.ReadRootComponent(window.get());
  return window;
}

// Writes the window to binary, then converts that to text so the test can search it.
std::string WindowText(TListWindow& window) {
  TBytesStream binary, text;
  TWriter writer(binary);
  writer.WriteRootComponent(&window);
  binary.SetPosition(0);
  ObjectBinaryToText(binary, text);
  return std::string(reinterpret_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
}

TEST_F(ReportFileFixture, AWindowDescriptionHoldsTheReportsDatasetsVariablesAndStyles) {
  // The reader finds classes by the names in the text, so the data classes and the window class
  // are registered first.
  RegisterDataClasses();
  RegisterClass(TListWindow::StaticClass());
  TBytesStream text, binary;
  text.WriteBuffer(kListWindow, static_cast<std::int64_t>(std::strlen(kListWindow)));
  text.SetPosition(0);
  ObjectTextToBinary(text, binary);
  std::unique_ptr<TListWindow> window = ReadWindow(binary);
  auto* report = dynamic_cast<TfrxReport*>(window->FindComponent(u"Rapport"));
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(report->DataSets().Count(), 1);
  // At load time the dataset item is linked by name to the window's TfrxDBDataset.
  EXPECT_EQ(report->DataSets().Items(0)->DataSet(), window->FindComponent(u"Nbr_carnets"));
  EXPECT_EQ(report->DataSets().Items(0)->DataSetName(), u"Nbr_carnets_saisies");
  EXPECT_EQ(report->Variables().Get(u"Code"), Variant(u"'16000'"));
  // Page1 plus the data page the load adds make 2.
  ASSERT_EQ(report->PagesCount(), 2) << "the data page joins";
  EXPECT_EQ(report->Pages(0)->Name(), u"Data");

  // Written back, the window text keeps the report's dataset names and its script.
  std::string written = WindowText(*window);
  EXPECT_NE(written.find("DataSetName = 'Nbr_carnets_saisies'"), std::string::npos) << written;
  EXPECT_NE(written.find("ScriptText.Strings"), std::string::npos) << written;

  // Over the register's query, the report prepares the list.
  TScratchRegister scratch{{Pending(101, u"ALPHA"), Pending(102, u"BRAVO")}};
  auto* connection = new TADOConnection(window.get());
  connection->SetConnectionString(u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" +
                                  scratch.Path() + u";Jet OLEDB:Database Password=" +
                                  TScratchRegister::kPassword);
  connection->SetLoginPrompt(false);
  connection->SetConnected(true);
  dynamic_cast<TADOQuery*>(window->FindComponent(u"carnets_saisies"))->SetConnection(connection);
  // Silent mode is set before preparing, and on failure Errors shows what went wrong.
  report->EngineOptions().NewSilentMode = simSilent;
  ASSERT_TRUE(report->PrepareReport()) << StringToUtf8(report->Errors().Text());
  ASSERT_EQ(report->PreviewPages()->Count(), 1);
  // Collects the memo texts from each band of the first prepared page, skipping Memo1, so only the
  // rows' values 101 and 102 remain.
  std::vector<String> accounts;
  for (TfrxComponent* band : report->PreviewPages()->GetPage(0)->Objects())
    for (TfrxComponent* memo : band->Objects())
      if (auto text = dynamic_cast<TfrxCustomMemoView*>(memo); text != nullptr && memo->Name() != u"Memo1")
        accounts.push_back(Trim(text->Text()));
  EXPECT_EQ(accounts, (std::vector<String>{u"101", u"102"}));
  // The connection leaves the window's components before it is deleted, so later writes of the
  // window do not include it.
  window->RemoveComponent(connection);
  delete connection;

  // With StoreInDFM off, the window text drops the report's datasets, variables, styles and
  // script, yet still holds its objects, such as Memo1.
  report->StoreInDFM = false;
  written = WindowText(*window);
  for (const char* absent : {"Datasets = <", "Variables = <", "Style = <", "ScriptText"})
    EXPECT_EQ(written.find(absent), std::string::npos) << absent << " in\n" << written;
  EXPECT_NE(written.find("object Memo1: TfrxMemoView"), std::string::npos) << written;
}

}  // namespace
