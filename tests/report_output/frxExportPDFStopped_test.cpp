// The PDF export through the prepared-page store's loop into a file of the user's: only a complete
// export replaces it. An error or a stop part way, or a page range that selects no page, leaves an
// earlier file of that name as it was and a new name with no file, with nothing else beside it;
// an error is shown once, a stop not at all.
#include <gtest/gtest.h>

#include "base/scratch_dir.h"
#include "base/streams.h"
#include "report/frxUtils.h"
#include "report/preview_pages_fixture.h"
#include "report_output/pdf_export_support.h"
#include "test_util.h"

namespace {

// The PDF filter, with a failure (as of a full disk) or a stop by the user at the start of a
// chosen page, or a stop once a chosen page is done.
class TInterruptedExport : public TfrxPDFExport {
 public:
  using TfrxPDFExport::TfrxPDFExport;
  void StartPage(TfrxReportPage* page, int index) override {
    if (index == FailAt) throw EWriteError(u"Cannot write to the disk");
    if (index == StopAt) Report()->Terminated = true;
    TfrxPDFExport::StartPage(page, index);
  }
  void FinishPage(TfrxReportPage* page, int index) override {
    TfrxPDFExport::FinishPage(page, index);
    if (index == StopAfter) Report()->Terminated = true;
  }
  int FailAt = -1, StopAt = -1, StopAfter = -1;
};

struct TExportOutcome {
  bool Result = false;
  std::vector<String> Boxes;
};

TExportOutcome ExportStore(int pages, const String& range, int failAt, int stopAt,
                           const String& file, int stopAfter = -1) {
  TStoreFixture store;
  store.Build(pages);
  TInterruptedExport filter(nullptr);
  filter.ShowDialog = false;
  filter.ShowProgress = false;
  filter.FPageNumbers = range;
  filter.FailAt = failAt;
  filter.StopAt = stopAt;
  filter.StopAfter = stopAfter;
  filter.SetFileName(file);
  TExportOutcome outcome;
  TErrorBoxOverride boxes([&](const String& text) { outcome.Boxes.push_back(text); });
  outcome.Result = store.Pages.Export(&filter);
  return outcome;
}

}  // namespace

TEST(PdfExportToAFile, OnlyACompleteExportReplacesTheFileAndAnErrorIsShownOnce) {
  const String kErrors = u"The following error(s) have occured:\r\n";
  const struct {
    const char* Name;
    int Pages;
    const char16_t* Range;
    int FailAt, StopAt, StopAfter;
    const char16_t* Error;  // the box's message; none for a complete export or a stop
  } cases[] = {
      {"complete", 3, u"", -1, -1, -1, nullptr},
      {"failure on the first page", 3, u"", 0, -1, -1, u"Cannot write to the disk"},
      {"failure on the last page", 3, u"", 2, -1, -1, u"Cannot write to the disk"},
      {"stop on the first page", 3, u"", -1, 0, -1, nullptr},
      {"stop on the last page", 3, u"", -1, 2, -1, nullptr},
      {"stop once the last page is done", 3, u"", -1, -1, 2, nullptr},
      {"a range of no page", 3, u"5", -1, -1, -1, u"Page range: 5"},
      {"a range that lists no number", 3, u"7-5", -1, -1, -1, u"Page range: 7-5"},
      {"a range past the last page", 3, u"4-6", -1, -1, -1, u"Page range: 4-6"},
      {"an open range past the last page", 3, u"5-", -1, -1, -1, u"Page range: 5-"},
      {"a malformed range", 3, u"-5", -1, -1, -1, u"Page range: -5"},
      {"a store of no page", 0, u"", -1, -1, -1, u"Page range: All pages"},
  };
  const std::string earlier = "%PDF-1.5 an earlier export of the list";
  for (const auto& c : cases) {
    for (const bool existing : {true, false}) {
      SCOPED_TRACE(std::string(c.Name) + (existing ? ", over a file" : ", to a new name"));
      TScratchDir folder;
      const String file = folder / u"list.pdf";
      if (existing) {
        TFileStream out(file, fmCreate);
        out.WriteBuffer(earlier.data(), static_cast<std::int64_t>(earlier.size()));
      }

      const TExportOutcome outcome =
          ExportStore(c.Pages, c.Range, c.FailAt, c.StopAt, file, c.StopAfter);

      const bool complete = c.Error == nullptr && c.StopAt < 0 && c.StopAfter < 0;
      EXPECT_EQ(outcome.Result, c.Error == nullptr);
      EXPECT_EQ(outcome.Boxes, c.Error == nullptr ? std::vector<String>{}
                                                  : std::vector<String>{kErrors + c.Error});
      const bool kept = FileExists(file);
      EXPECT_EQ(kept, existing || complete);
      if (kept) {
        const std::string pdf = TPdfFixture::ReadFile(file);
        EXPECT_TRUE(complete ? Has(pdf, "/Count 3\r\n") : pdf == earlier);
      }
      EXPECT_EQ(ListDirectory(folder.Path(), u"*"),
                kept ? std::vector<String>{u"list.pdf"} : std::vector<String>{});
    }
  }
}

TEST(PdfExportToAFile, AFolderThatDoesNotExistIsNamedByTheChosenFile) {
  TScratchDir scratch;
  const String file = scratch / u"no such folder" + String(1, PathDelim) + u"list.pdf";
  const TExportOutcome outcome = ExportStore(2, u"", -1, -1, file);
  EXPECT_FALSE(outcome.Result);
  ASSERT_EQ(outcome.Boxes.size(), 1u);
  EXPECT_TRUE(NamesTheFileAndSaysWhy(outcome.Boxes[0], u"The following error(s) have occured:\r\n"
                                                       u"Cannot create file \"" + file + u"\". "));
  EXPECT_FALSE(DirectoryExists(ExtractFilePath(file)));
}
