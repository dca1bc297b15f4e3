// The printed lists driven from their buttons over a scratch register: each click opens the
// modal preview, whose prepared pages are read before it is closed.
#include "app/register_windows.h"

#include <cstdlib>

#include "app/printed_lists.h"
#include "app/unit14_installation.h"
#include "base/strutils.h"
#include "report/frxClass.h"
#include "report/frxEngineBase.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPictureView.h"
#include "report/frxPreviewPages.h"
#include "ui/application.h"

namespace {

// One prepared page: the texts of its memos by the name of the object they were printed from,
// in print order, the page count put in as drawing puts it.
struct TPrintedPage {
  std::vector<std::pair<String, String>> Memos;
  std::vector<String> Texts(StringView name) const {
    std::vector<String> texts;
    for (const auto& [n, t] : Memos)
      if (n == name) texts.push_back(t);
    return texts;
  }
  String Text(StringView name) const {
    std::vector<String> texts = Texts(name);
    return texts.size() == 1 ? texts[0] : u"<" + IntToStr(int(texts.size())) + u" memos>";
  }
};

std::vector<TPrintedPage> PreparedPages(TfrxReport* report) {
  std::vector<TPrintedPage> pages;
  auto* store = dynamic_cast<TfrxPreviewPages*>(report->PreviewPages());
  if (store == nullptr) return pages;
  for (int i = 0; i < store->Count(); ++i) {
    TPrintedPage page;
    for (TfrxComponent* obj : store->GetPage(i)->AllObjects())
      if (auto* memo = dynamic_cast<TfrxCustomMemoView*>(obj))
        page.Memos.emplace_back(memo->Name(), StringReplace(Trim(memo->Memo()->Text()),
                                                            u"[TotalPages#]",
                                                            IntToStr(store->Count()), {}));
    pages.push_back(std::move(page));
  }
  return pages;
}

class PrintedLists : public RegisterWindows {
 protected:
  explicit PrintedLists(const std::vector<TCarnetRow>& rows) : RegisterWindows(rows) {}

  void SetUp() override {
    RegisterWindows::SetUp();
    ShowMainWindow();
  }

  // Clicks `button` and, inside the modal preview it opens, waits for the report to be prepared
  // and reads its pages; the preview is closed then.
  std::vector<TPrintedPage> PrintFrom(TControl* button, TfrxReport* report) {
    std::vector<TPrintedPage> pages;
    bool maximized = false;
    Harness.Post([&] {
      // The report prepares itself from a timer inside the preview's loop.
      struct TStop : TObject {
        bool Expired = false;
        void OnTimer(TObject*) { Expired = true; }
      } stop;
      TTimer timer(nullptr);
      timer.SetInterval(30000);
      timer.SetOnTimer(TNotifyEvent(&stop, &TStop::OnTimer));
      auto prepared = [&] {
        return report->Engine() != nullptr && !report->Engine()->Running &&
               report->PreviewPages() != nullptr && report->PreviewPages()->Count() > 0;
      };
      while (!stop.Expired && !prepared()) Application->HandleMessage();
      TCustomForm* preview = Harness.ModalForm();
      ASSERT_NE(preview, nullptr) << "no preview opened";
      maximized = preview->WindowState() == wsMaximized;
      pages = PreparedPages(report);
      preview->Close();
    });
    Harness.Click(button);
    Harness.Check();
    EXPECT_TRUE(maximized);
    return pages;
  }
};

// A day count `minutes` after midnight of the day `day` falls on.
double At(TDateTime day, int minutes) { return StartOfDay(day) + minutes / (24.0 * 60); }

const TDateTime kStart = Now();  // before the windows are built, as the program's start-up

std::vector<TCarnetRow> DatedRows() {
  // Today, after start-up but before midnight.
  const double later = kStart + (EndOfDay(kStart) - kStart) / 2;
  return {
      Pending(1111111, u"O'BRIEN ANNE", At(kStart - 10, 600)),         // 1
      Pending(2222222, u"B\u00C9LA\u00CFD \u00C9LISE", later),        // 2: after start-up
      Pending(3333333, u"HADDAD SAMIRA", At(kStart - 30, 5)),          // 3: first day, 00:05
      Pending(4444444, u"ZERROUK FARID", At(kStart - 31, 23 * 60 + 59)),  // 4: day before
      Delivered(5555555, u"KACI LEILA", At(kStart - 5, 720)),          // 5
  };
}

class DatedLists : public PrintedLists {
 protected:
  DatedLists() : PrintedLists(DatedRows()) {}
};

TEST_F(DatedLists, EnteredListTakesWholeDaysAndPrintsTheOfficeAndRange) {
  std::vector<TPrintedPage> pages =
      PrintFrom(FindComponentAs<TControl>(Form1, u"SpeedButton6"), Form1->Rapport_nbr_carnets_saisies);
  ASSERT_EQ(pages.size(), 1u);
  const TPrintedPage& page = pages[0];
  EXPECT_EQ(page.Text(u"Memo13"), Form14->ComboBox1->Text());
  EXPECT_EQ(page.Text(u"Memo14"), Form14->Edit2->Text());
  EXPECT_EQ(page.Text(u"Memo9"), DateToStr(Form1->DateTimePicker1->DateTime()));
  EXPECT_EQ(page.Text(u"Memo10"), DateToStr(Form1->DateTimePicker2->DateTime()));
  EXPECT_EQ(page.Text(u"Memo1"), u"LISTE DES CARNETS SAISIES ENTRE");
  EXPECT_EQ(page.Text(u"Memo5"), u"Nom et Pr\u00E9nom");
  EXPECT_EQ(page.Text(u"Memo6"), u"Date Saisie");
  // Newest first; the entry of the day before the range is left out.
  EXPECT_EQ(page.Texts(u"Nbr_carnets_saisiesid"),
            (std::vector<String>{u"2", u"5", u"1", u"3"}));
  EXPECT_EQ(page.Texts(u"Nbr_carnets_saisiesnom_prenom"),
            (std::vector<String>{u"B\u00C9LA\u00CFD \u00C9LISE", u"KACI LEILA", u"O'BRIEN ANNE",
                                 u"HADDAD SAMIRA"}));
  EXPECT_EQ(page.Texts(u"SysMemo4"), (std::vector<String>{u"1", u"2", u"3", u"4"}));
  EXPECT_EQ(page.Text(u"SysMemo3"), u"4");
  EXPECT_EQ(page.Text(u"SysMemo2"), u"1 / 1");
  EXPECT_EQ(page.Text(u"Memo8"), u"Nombre des carnets saisies :");
}

std::vector<TCarnetRow> HundredRows() {
  std::vector<TCarnetRow> rows;
  for (int i = 0; i < 100; ++i)
    rows.push_back(Pending(1000000 + i, u"CLIENT " + IntToStr(i), At(kStart - 1, i)));
  return rows;
}

class HundredEntries : public PrintedLists {
 protected:
  HundredEntries() : PrintedLists(HundredRows()) {}
};

TEST_F(HundredEntries, TwentyNineRowsFitAPage) {
  std::vector<TPrintedPage> pages =
      PrintFrom(FindComponentAs<TControl>(Form1, u"SpeedButton6"), Form1->Rapport_nbr_carnets_saisies);
  ASSERT_EQ(pages.size(), 4u);
  const size_t rows[] = {29, 29, 29, 13};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(pages[i].Texts(u"SysMemo4").size(), rows[i]) << "page " << i + 1;
    EXPECT_EQ(pages[i].Text(u"SysMemo2"), IntToStr(int(i + 1)) + u" / 4");
    EXPECT_EQ(pages[i].Text(u"Memo6"), u"Date Saisie") << "column header on every page";
  }
  EXPECT_EQ(pages[3].Texts(u"SysMemo4").back(), u"100");
  EXPECT_EQ(pages[3].Text(u"SysMemo3"), u"100");
}

class EmptyRegister : public PrintedLists {
 protected:
  EmptyRegister() : PrintedLists({}) {}
};

TEST_F(EmptyRegister, AnEmptyListIsOnePageWithACountOfNothing) {
  std::vector<TPrintedPage> pages =
      PrintFrom(FindComponentAs<TControl>(Form1, u"SpeedButton6"), Form1->Rapport_nbr_carnets_saisies);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].Text(u"Memo13"), Form14->ComboBox1->Text());
  EXPECT_EQ(pages[0].Text(u"Memo6"), u"Date Saisie");
  EXPECT_TRUE(pages[0].Texts(u"SysMemo4").empty());
  EXPECT_EQ(pages[0].Text(u"SysMemo3"), u"0");
  EXPECT_EQ(pages[0].Text(u"SysMemo2"), u"1 / 1");
}

// The report XML kept beside each window holds the stored report's objects as they are stored. With
// VELMORA_WRITE_REPORTS set the files are written instead (after a layout change).
void ExpectSameAsItsFile(TfrxReport* stored) {
  const String path = String(u"" VELMORA_RESOURCES "/reports/") + stored->Name() + u".fr3";
  const std::string name = StringToUtf8(stored->Name());
  if (std::getenv("VELMORA_WRITE_REPORTS") != nullptr) {
    stored->SaveToFile(path);
    return;
  }
  TfrxReport copy(nullptr);
  ASSERT_TRUE(copy.LoadFromFile(path, true)) << name;
  const std::vector<TfrxComponent*> objects = stored->AllObjects();
  ASSERT_EQ(copy.AllObjects().size(), objects.size()) << name;
  for (TfrxComponent* obj : objects) {
    TfrxComponent* twin = copy.FindObject(obj->Name());
    ASSERT_NE(twin, nullptr) << name << ": " << StringToUtf8(obj->Name());
    EXPECT_EQ(twin->AllDiff(nullptr), obj->AllDiff(nullptr)) << name;
  }
}

TEST_F(EmptyRegister, EachListsReportFileIsTheStoredReport) {
  auto* logo = dynamic_cast<TfrxPictureView*>(Form1->Rapport_nbr_carnets_saisies->FindObject(u"Picture1"));
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->PictureWidth(), 164);
  EXPECT_EQ(logo->PictureHeight(), 190);
  ExpectSameAsItsFile(Form1->Rapport_nbr_carnets_saisies);
}

TEST(PrintedListDays, TheRangeRunsFromMidnightToTheDaysLastMillisecond) {
  const TDateTime moment = EncodeDate(2026, 12, 12) + EncodeTime(18, 20, 0, 0);
  EXPECT_EQ(StartOfDay(moment), EncodeDate(2026, 12, 12));
  EXPECT_EQ(EndOfDay(moment), EncodeDate(2026, 12, 12) + EncodeTime(23, 59, 59, 999));
}

}  // namespace
