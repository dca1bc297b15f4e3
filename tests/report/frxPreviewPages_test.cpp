// The prepared-page store: aliases and page elements, the prepared-report file (kept for
// xmllint and ElementTree), partial loading and saving over the source file, files that name
// what they do not hold, the page cache, passes and logical page numbers, anchors, the outline,
// cut and pasted blocks, the lowest band bottom, page editing and the highlight a memo shows
// when read back.
#include "report/frxPreviewPages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/replacement_calls.h"
#include "base/scratch_dir.h"
#include "failed_save_fixture.h"
#include "file_text_fixture.h"
#include "report/frxDMPClass.h"
#include "report/frxXML.h"
#include "preview_pages_fixture.h"

#ifndef _WIN32
#include "base/file_size_limit.h"
#endif

namespace {

size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(PreviewPages, ABandAndFourMemosGetAliasesAndTheirPagesSurviveAFile) {
  TScratchDir dir;
  TStoreFixture store;
  store.Build(3);
  store.Pages.Finish();
  EXPECT_EQ(store.Band->AliasName(), u"b1");
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(store.Memos[size_t(i)]->AliasName(), u"m" + IntToStr(i + 1));
    EXPECT_EQ(store.Pages.Dictionary().GetSourceName(u"m" + IntToStr(i + 1)),
              u"Page0.Memo" + IntToStr(i + 1));
  }
  const std::vector<String> before = PageTexts(store.Pages);
  ASSERT_EQ(before.size(), 3u * 5u);
  EXPECT_NE(before[2].find(u"page 1 memo 1"), String::npos);

  const String file = dir / u"report.fp3";
  store.Pages.SaveToFile(file);
  const std::string text = FileText(file);
  // Only the third page element is marked as swappable.
  EXPECT_EQ(CountOf(text, "ld=\"0\""), 1u);
  EXPECT_NE(text.find("<page0 ld=\"0\""), std::string::npos);
  if (const char* keep = std::getenv("VELMORA_PREPARED_REPORT_CHECK_DIR")) {
    std::filesystem::create_directories(keep);
    WriteText(Utf8ToString(std::string(keep) + "/report.fp3"), text);
  }

  TfrxReport report(nullptr);
  TfrxPreviewPages loaded(&report);
  EXPECT_TRUE(loaded.LoadFromFile(file, true));
  EXPECT_EQ(loaded.Count(), 3);
  EXPECT_EQ(PageTexts(loaded), before);
  // Saving again after the save kept the store whole.
  EXPECT_EQ(PageTexts(store.Pages), before);
}

TEST(PreviewPages, PagesBuiltAgainAfterAClearAreThoseOfAFreshStore) {
  TStoreFixture reused, fresh;
  reused.Build(3);
  reused.Pages.Clear();
  reused.Build(2);
  fresh.Build(2);
  EXPECT_EQ(PageTexts(reused.Pages), PageTexts(fresh.Pages));
}

TEST(PreviewPages, AMemoReadBackShowsItsActiveHighlight) {
  TScratchDir dir;
  TStoreFixture store;
  for (size_t i : {0u, 1u}) {
    TfrxHighlight* highlight = store.Memos[i]->Highlight();
    highlight->SetCondition(u"Value > 0");
    highlight->SetColor(clYellow);
    highlight->Font()->SetColor(clBlue);
    highlight->Active = i == 0;
  }
  store.Build(1);
  store.Pages.Finish();
  const String file = dir / u"highlight.fp3";
  store.Pages.SaveToFile(file);
  TfrxReport report(nullptr);
  TfrxPreviewPages loaded(&report);
  ASSERT_TRUE(loaded.LoadFromFile(file, true));

  for (TfrxPreviewPages* pages : {&store.Pages, &loaded}) {
    TfrxReportPage* page = pages->GetPage(0);
    auto* active = dynamic_cast<TfrxMemoView*>(page->FindObject(u"Memo1"));
    auto* inactive = dynamic_cast<TfrxMemoView*>(page->FindObject(u"Memo2"));
    ASSERT_NE(active, nullptr);
    ASSERT_NE(inactive, nullptr);
    EXPECT_EQ(active->Color(), clYellow);
    EXPECT_EQ(active->Font()->Color(), clBlue);
    EXPECT_EQ(inactive->Color(), clNone) << "an inactive highlight is only a condition";
    EXPECT_EQ(inactive->Font()->Color(), clBlack);
  }
}

TEST(PreviewPages, RootChildrenInAnotherOrderLoadTheSame) {
  TStoreFixture store;
  store.Build(2);
  TBytesStream saved;
  store.Pages.SaveToStream(saved);
  TfrxXMLDocument doc;
  saved.SetPosition(0);
  doc.LoadFromStream(saved);
  TfrxXMLItem& root = doc.Root();
  for (int i = root.Count() - 1; i > 0; --i) root.AddItem(root.Items(i - 1));  // reversed
  TBytesStream reordered;
  doc.SaveToStream(reordered);
  reordered.SetPosition(0);

  TfrxReport report(nullptr);
  TfrxPreviewPages loaded(&report);
  loaded.LoadFromStream(reordered, false);
  EXPECT_EQ(PageTexts(loaded), PageTexts(store.Pages));
}

TEST(PreviewPages, ADotMatrixReportLoadsWithDotMatrixPages) {
  TStoreFixture store(true);
  store.Report.DotMatrixReport = true;
  store.Report.ReportOptions().Name = u"Counter & list";
  store.Build(1);
  TBytesStream saved;
  store.Pages.SaveToStream(saved);
  saved.SetPosition(0);

  TfrxReport report(nullptr);
  TfrxPreviewPages loaded(&report);
  loaded.LoadFromStream(saved, false);
  EXPECT_TRUE(report.DotMatrixReport);
  EXPECT_EQ(report.ReportOptions().Name, u"Counter & list");
  ASSERT_EQ(loaded.SourcePageCount(), 1);
  EXPECT_NE(dynamic_cast<TfrxDMPPage*>(loaded.SourcePages(0)), nullptr);
  EXPECT_NE(dynamic_cast<TfrxDMPPage*>(loaded.GetPage(0)), nullptr);
}

// Five pages written to a file through a stream of its own (so that no other store holds the
// file open), and a store that loaded that file lazily: the bodies of the pages from the third on
// stay in the file until asked for.
struct TLazyStoreFixture {
  TLazyStoreFixture() {
    Store.Build(5);
    Before = PageTexts(Store.Pages);
    {
      TFileStream out(File, fmCreate);
      Store.Pages.SaveToStream(out);
    }
    Loaded.LoadFromStream(std::make_unique<TFileStream>(File, fmOpenRead | fmShareDenyWrite), true);
  }

  TScratchDir Dir;
  const String File = Dir / u"five.fp3";
  TStoreFixture Store;
  std::vector<String> Before;
  TfrxReport Report{nullptr};
  TfrxPreviewPages Loaded{&Report};
};

TEST(PreviewPages, PartialLoadingReadsABodyWhenItsPageIsAskedForAndASaveOverItKeepsAll) {
  TLazyStoreFixture f;
  TfrxXMLItem* pages = f.Loaded.XMLDoc().Root().FindItem(u"previewpages");
  ASSERT_EQ(pages->Count(), 5);
  EXPECT_FALSE(pages->Items(3)->Loaded());
  f.Loaded.GetPage(3);
  EXPECT_TRUE(pages->Items(3)->Loaded());
  EXPECT_FALSE(pages->Items(4)->Loaded());

  f.Loaded.SaveToFile(f.File);
  EXPECT_EQ(PagesOfFile(f.File), f.Before);
  EXPECT_EQ(PageTexts(f.Loaded), f.Before);
}

// Another program takes the new file the moment a Save has moved it into place (a scanner that
// opens it without sharing, a sync client that moves it away): the store goes on reading its
// pages from the saved bytes and never needs the name again.
TEST(PreviewPages, ASaveWhoseNewFileIsTakenTheMomentItIsInPlaceKeepsEveryPage) {
  for (const bool overItsSource : {true, false}) {
    SCOPED_TRACE(overItsSource ? "over the file it was loaded from" : "to another name");
    TLazyStoreFixture f;
    const String target = overItsSource ? f.File : f.Dir / u"list.fp3";
    {
      TReplacementCallsStandIn standIn;
      standIn.Calls().Move = [&](const String& to, const String& from) {
        const std::uint32_t error = standIn.System().Move(to, from);
        if (error == 0) {
          EXPECT_TRUE(RenameFile(to, f.Dir / u"taken.fp3"));
        }
        return error;
      };
      // The file was saved whole: there is nothing to tell.
      EXPECT_EQ(MessageOf([&] { f.Loaded.SaveToFile(target); }), u"(no error)");
    }
    EXPECT_EQ(f.Loaded.Count(), 5);
    EXPECT_EQ(PageTexts(f.Loaded), f.Before);
    f.Loaded.SaveToFile(f.Dir / u"good.fp3");
    for (const StringView saved : {u"taken.fp3", u"good.fp3"})
      EXPECT_EQ(PagesOfFile(f.Dir / saved), f.Before) << StringToUtf8(String(saved));
    const std::vector<String> expected =
        overItsSource ? std::vector<String>{u"good.fp3", u"taken.fp3"}
                      : std::vector<String>{u"five.fp3", u"good.fp3", u"taken.fp3"};
    EXPECT_EQ(ListDirectory(f.Dir.Path(), u"*"), expected);
  }
}

// The store lets go of the file its pages come from for a move over it that then fails, and by
// then another program has written a file of its own under that name: the store reads its pages
// from the copy it saved, never from that file, which stays as the other program wrote it.
TEST(PreviewPages, AFailedSaveOverItsOwnSourceReadsThePagesFromTheSavedCopyNeverFromTheName) {
  for (const bool savedBefore : {false, true}) {
    SCOPED_TRACE(savedBefore ? "its source a file it saved" : "its source a file it opened");
    TLazyStoreFixture f;
    if (savedBefore) f.Loaded.SaveToFile(f.File);
    const std::string others = "<?xml version=\"1.0\"?><another program's own file";
    {
      TReplacementCallsStandIn standIn;
      standIn.Calls().Move = [&](const String& to, const String& from) {
        WriteText(to, others);
        // Any error of the system's: here that of a move whose file is not there.
        return standIn.System().Move(to, from + u".gone");
      };
      EXPECT_TRUE(NamesTheFileAndSaysWhy(MessageOf([&] { f.Loaded.SaveToFile(f.File); }),
                                         u"Cannot create file \"" + f.File + u"\". "));
    }
    EXPECT_EQ(f.Loaded.Count(), 5);
    EXPECT_EQ(PageTexts(f.Loaded), f.Before);
    EXPECT_EQ(FileText(f.File), others);
    EXPECT_EQ(ListDirectory(f.Dir.Path(), u"*"), std::vector<String>{u"five.fp3"});
    f.Loaded.SaveToFile(f.Dir / u"good.fp3");
    EXPECT_EQ(PagesOfFile(f.Dir / u"good.fp3"), f.Before);
  }
}

// A Save over a name that cannot take the file. The store's document may be partially loaded
// from an earlier file, which it lets go of for the move; it then reads every page from the copy
// it saved.
TEST(PreviewPages, AFailedSaveKeepsEveryPageAndLeavesNothingNew) {
  const struct {
    const char* Name;
    bool SavedBefore;  // to "first.fp3", which the store's document then goes on from
  } cases[] = {
      {"a store never saved", false},
      {"a store saved before", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFailedSaveFixture f;
    if (c.SavedBefore) f.Store.Pages.SaveToFile(f.Folder / u"first.fp3");
    const String target = f.Folder / u"list.fp3";
    ForceDirectories(target);
    f.ExpectFailedSave(target, u"Cannot create file \"" + target + u"\". ");
  }
}

#ifndef _WIN32
// The source is the target: the file the store's document goes on from after a save became a
// folder (POSIX lets the open file go), so that the move fails after the store let go of the
// file. The document then reads the saved copy whole. Windows refuses to delete the open file:
// there a file another program holds open stands in (frxPreviewPagesSave_win_test.cpp).
TEST(PreviewPages, AFailedSaveOverItsOwnSourceTurnedIntoAFolderKeepsEveryPage) {
  TFailedSaveFixture f;
  const String first = f.Folder / u"first.fp3";
  f.Store.Pages.SaveToFile(first);
  ASSERT_TRUE(DeleteFile(first));
  ForceDirectories(first);
  const auto folderBefore = f.FolderContents();
  EXPECT_EQ(f.SaveError(first), u"Cannot create file \"" + first + u"\". Is a directory");
  f.ExpectWholeAfterAFailedSave(folderBefore);
}

TEST(PreviewPages, ASaveOnAFullDiskNamesTheFileAndLeavesNothing) {
  TFailedSaveFixture f;
  const String target = f.Folder / u"list.fp3";
  const auto folderBefore = f.FolderContents();
  {
    TFileSizeLimit full(256);
    EXPECT_EQ(f.SaveError(target), u"Cannot write \"" + target + u"\": File too large");
  }
  f.ExpectWholeAfterAFailedSave(folderBefore);
}
#endif

namespace {

// The text of "Memo1" on the first page, as the store reads it from its document now.
String MemoText(TfrxPreviewPages& pages) {
  pages.ClearPageCache();
  auto memo = ClassCast<TfrxMemoView>(pages.GetPage(0)->FindObject(u"Memo1"));
  return memo != nullptr ? TrimRight(memo->Text()) : u"(no memo)";
}

String MemoTextOfFile(const String& fileName) {
  TfrxReport report(nullptr);
  TfrxPreviewPages pages(&report);
  pages.LoadFromFile(fileName, true);
  return MemoText(pages);
}

}  // namespace

// A declaration of version 1.0 without "standalone" is the old format, which held memo texts as
// UTF-8 bytes in 8-bit characters: a text on a page, a static text of a source page, a text of a
// page written whole.
// Such a file shows its texts opened, saved and opened again, and after a save that failed;
// the same files in the current format read as they always did.
TEST(PreviewPages, MemoTextsOfOldAndCurrentFormatFilesReadRightOpenedSavedAndAfterAFailedSave) {
  const std::string onThePage =
      R"(<preparedreport><previewpages><page0 ld="0"><b1 t="0"><m1 u="N)"
      "\xC2\xB0"
      R"("/></b1></page0></previewpages><sourcepages><TfrxReportPage PaperWidth="210" PaperHeight="297"><TfrxReportTitle Name="ReportTitle1" Height="30"><TfrxMemoView Name="Memo1" Width="200" Height="20"/></TfrxReportTitle></TfrxReportPage></sourcepages><dictionary><b1 name="Page0.ReportTitle1"/><m1 name="Page0.Memo1"/></dictionary></preparedreport>)";
  const std::string ofTheSourcePage =
      R"(<preparedreport><previewpages><page0><b1 t="0"><m1/></b1></page0></previewpages><sourcepages><TfrxReportPage PaperWidth="210" PaperHeight="297"><TfrxReportTitle Name="ReportTitle1" Height="30"><TfrxMemoView Name="Memo1" Width="200" Height="20" Text="Pr)"
      "\xC3\xA9nom N\xC2\xB0"
      R"("/></TfrxReportTitle></TfrxReportPage></sourcepages><dictionary><b1 name="Page0.ReportTitle1"/><m1 name="Page0.Memo1"/></dictionary></preparedreport>)";
  const std::string writtenWhole =
      R"(<preparedreport><previewpages><TfrxReportPage PaperWidth="210" PaperHeight="297"><TfrxMemoView Name="Memo1" Width="200" Height="20" Text="Pr)"
      "\xC3\xA9nom N\xC2\xB0"
      R"("/></TfrxReportPage></previewpages><sourcepages/><dictionary/></preparedreport>)";
  const std::string old = R"(<?xml version="1.0" encoding="utf-8"?>)";
  const std::string current = R"(<?xml version="1.0" encoding="utf-8" standalone="no"?>)";
  const struct {
    const char* Name;
    std::string File;
    String Text;
  } cases[] = {
      {"old format, a text on the page", old + onThePage, u"N\u00B0"},
      {"old format, a static text", old + ofTheSourcePage, u"Pr\u00E9nom N\u00B0"},
      {"current format, a text on the page", current + onThePage, u"N\u00B0"},
      {"current format, a static text", current + ofTheSourcePage, u"Pr\u00E9nom N\u00B0"},
      {"old format, a page written whole", old + writtenWhole, u"Pr\u00E9nom N\u00B0"},
      {"current format, a page written whole", current + writtenWhole, u"Pr\u00E9nom N\u00B0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TScratchDir dir;
    WriteText(dir / u"report.fp3", c.File);
    TfrxReport report(nullptr);
    TfrxPreviewPages pages(&report);
    pages.LoadFromFile(dir / u"report.fp3", true);
    EXPECT_EQ(MemoText(pages), c.Text) << "opened";
    {
      TfrxReport lazyReport(nullptr);
      TfrxPreviewPages lazy(&lazyReport);
      lazy.LoadFromStream(
          std::make_unique<TFileStream>(dir / u"report.fp3", fmOpenRead | fmShareDenyWrite), true);
      EXPECT_EQ(MemoText(lazy), c.Text) << "opened lazily";
    }
    const String saved = dir / u"saved.fp3";
    pages.SaveToFile(saved);
    EXPECT_EQ(MemoText(pages), c.Text) << "saved";
    EXPECT_EQ(MemoTextOfFile(saved), c.Text) << "saved and opened";

#ifndef _WIN32
    // The store's source is the file it saved, which then became a folder (POSIX lets the open
    // file go): the save over it lets go of that source and its move fails; the texts still read
    // as written. (These one-page reports have every body read by then: the bodies read from the
    // saved copy after such a move are tested with a store of five pages.)
    ASSERT_TRUE(DeleteFile(saved));
    ForceDirectories(saved);
    EXPECT_THROW(pages.SaveToFile(saved), EFCreateError);
    EXPECT_EQ(MemoText(pages), c.Text) << "after a save over its own file";
#endif
    // A save over a folder fails, and the pages read as before.
    const String folder = dir / u"folder.fp3";
    ForceDirectories(folder);
    EXPECT_THROW(pages.SaveToFile(folder), EFCreateError);
    EXPECT_EQ(MemoText(pages), c.Text) << "after a save over a folder";
    pages.SaveToFile(dir / u"again.fp3");
    EXPECT_EQ(MemoTextOfFile(dir / u"again.fp3"), c.Text) << "saved after the failed saves";
  }
}

TEST(PreviewPages, FilesNamingSourcePagesTheyDoNotHoldAreRefused) {
  TStoreFixture store;
  store.Build(1);
  TBytesStream saved;
  store.Pages.SaveToStream(saved);
  const std::string good(reinterpret_cast<const char*>(saved.GetBytes().data()),
                         static_cast<size_t>(saved.Size()));
  ASSERT_NE(good.find("name=\"Page0.Memo1\""), std::string::npos);
  ASSERT_NE(good.find("<page0"), std::string::npos);
  const struct {
    const char* From;
    const char* To;
    bool AtGetPage;
  } cases[] = {{"name=\"Page0.Memo1\"", "name=\"Page9.Memo1\"", false},
               {"name=\"Page0.Memo1\"", "name=\"PageX.Memo1\"", false},
               {"name=\"Page0.Memo1\"", "", false},
               {"name=\"Page0.Memo1\"", "name=\"P\"", false},
               {"name=\"Page0.Memo1\"", "name=\"Page-1.Memo1\"", false},
               {"<page0", "<page7", true},
               {"<page0", "<pageX", true}};
  // A page element nesting objects far deeper than any report is refused, not followed.
  std::string deep = good;
  const size_t body = deep.find("<b1");
  std::string nest;
  for (int i = 0; i < 100000; ++i) nest += "<m1>";
  for (int i = 0; i < 100000; ++i) nest += "</m1>";
  deep.insert(body, nest);
  TfrxReport report(nullptr);
  TfrxPreviewPages loaded(&report);
  TBytesStream deepStream(Bytes(deep.begin(), deep.end()));
  loaded.LoadFromStream(deepStream, false);
  EXPECT_THROW(loaded.GetPage(0), TfrxInvalidXMLException);

  for (const auto& c : cases) {
    std::string bad = good;
    bad.replace(bad.find(c.From), std::strlen(c.From), c.To);
    TfrxReport report(nullptr);
    TfrxPreviewPages loaded(&report);
    TBytesStream stream(Bytes(bad.begin(), bad.end()));
    try {
      loaded.LoadFromStream(stream, false);
      ASSERT_TRUE(c.AtGetPage) << c.To;
      loaded.GetPage(0);
      ADD_FAILURE() << "accepted " << c.To;
    } catch (const TfrxInvalidXMLException& e) {
      EXPECT_EQ(e.Message(), u"Invalid file format") << c.To;
      if (!c.AtGetPage) {
        EXPECT_EQ(loaded.SourcePageCount(), 0) << c.To;
      }
    }
  }
}

TEST(PreviewPages, LoadingAMissingFileChangesNothingUnlessAskedToRaise) {
  TScratchDir dir;
  TStoreFixture store;
  store.Build(2);
  EXPECT_FALSE(store.Pages.LoadFromFile(dir / u"none.fp3", false));
  EXPECT_EQ(store.Pages.Count(), 2);
  EXPECT_THROW(store.Pages.LoadFromFile(dir / u"none.fp3", true), EFOpenError);
}

TEST(PreviewPages, ThePageCacheBuildsAPageOnceWhileIdleAndKeepsAtMostPagesInCache) {
  TScratchDir dir;
  TStoreFixture store;
  store.Report.EngineOptions().UseFileCache = true;
  store.Report.EngineOptions().TempDir = dir.Path();
  store.Build(60);
  store.Pages.Finish();

  store.Pages.GetPage(0);
  store.Pages.GetPage(0);
  EXPECT_EQ(store.Pages.PagesBuilt(), 1);
  store.Engine.Running = true;
  store.Pages.GetPage(0);
  store.Pages.GetPage(0);
  EXPECT_EQ(store.Pages.PagesBuilt(), 3);
  store.Engine.Running = false;
  store.Pages.ClearPageCache();

  TfrxXMLItem* pages = store.Pages.XMLDoc().Root().FindItem(u"previewpages");
  for (int first : {0, 2}) {
    for (int i = first; i < first + 51; ++i) store.Pages.GetPage(i);
    EXPECT_EQ(store.Pages.CachedPageCount(), 50);
    // The first two pages never leave memory; later ones do when they leave the cache.
    EXPECT_EQ(pages->Items(first)->Loaded(), first < 2) << first;
    EXPECT_TRUE(pages->Items(first + 1)->Loaded());
    store.Pages.ClearPageCache();
  }
  // A swapped-out page comes back whole.
  EXPECT_NE(store.Pages.GetPage(2)->AllObjects()[1]->AllDiff(nullptr).find(u"page 3 memo 0"),
            String::npos);
}

TEST(PreviewPages, ClearingTheFirstPassRemovesExactlyWhatItAdded) {
  TStoreFixture store;
  store.Build(2);
  TfrxXMLItem& root = store.Pages.XMLDoc().Root();
  const int objects = root.FindItem(u"previewpages")->Items(1)->Count();
  store.Pages.Outline()->AddItem(u"kept", 0);
  store.Pages.BeginPass();
  store.Pages.AddObject(store.Band);
  store.Pages.Outline()->LevelRoot();
  store.Pages.Outline()->AddItem(u"gone", 5);
  store.Pages.FAddPageAction = apAdd;
  store.AddPages(2);
  EXPECT_EQ(store.Pages.Count(), 4);
  store.Pages.ClearFirstPassPages();
  EXPECT_EQ(store.Pages.Count(), 2);
  EXPECT_EQ(root.FindItem(u"previewpages")->Items(1)->Count(), objects);
  EXPECT_EQ(root.FindItem(u"outline")->Count(), 1);
  EXPECT_EQ(store.Pages.FCurPage, 1);
}

TEST(PreviewPages, LogicalPageNumbersOfAGroupAndOfATwoPassRun) {
  TStoreFixture store;
  store.Build(3);
  store.Pages.ResetLogicalPageNumber();
  TfrxXMLItem* numbers = store.Pages.XMLDoc().Root().FindItem(u"logicalpagenumbers");
  ASSERT_EQ(numbers->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(numbers->Items(i)->Prop(u"n"), IntToStr(i + 1));
    EXPECT_EQ(numbers->Items(i)->Prop(u"t"), u"3");
  }
  store.Pages.FCurPage = 1;
  EXPECT_EQ(store.Pages.GetLogicalPageNo(), 2);
  EXPECT_EQ(store.Pages.GetLogicalTotalPages(), 3);

  // The final pass of a two-pass run leaves the first pass's numbers standing.
  store.Report.EngineOptions().DoublePass = true;
  store.Pages.FCurPage = 2;
  store.Pages.IncLogicalPageNumber();
  store.Pages.ResetLogicalPageNumber();
  EXPECT_EQ(numbers->Count(), 3);
  EXPECT_EQ(numbers->Items(2)->Prop(u"t"), u"3");
}

TEST(PreviewPages, AnchorsResolveToTheLatestAndShiftToTheNextPage) {
  TStoreFixture store;
  store.Build(2);
  store.Engine.CurY = 10.4;
  store.Pages.AddAnchor(u"Total");
  store.Engine.CurY = 40;
  store.Pages.AddAnchor(u"Gold");
  store.Pages.FCurPage = 0;
  store.Pages.AddAnchor(u"total");
  EXPECT_EQ(store.Pages.GetAnchorPage(u"TOTAL"), 1);
  EXPECT_EQ(store.Pages.FindAnchor(u"Total")->Prop(u"top"), u"40");
  EXPECT_EQ(store.Pages.GetAnchorPage(u"none"), 1);
  EXPECT_EQ(store.Pages.GetAnchorCurPosition(), 2);

  store.Pages.ShiftAnchors(0, 5);
  EXPECT_EQ(store.Pages.FindAnchor(u"Gold")->Prop(u"page"), u"2");
  EXPECT_EQ(store.Pages.FindAnchor(u"Gold")->Prop(u"top"), u"5");
  EXPECT_EQ(store.Pages.FindAnchor(u"total")->Prop(u"top"), u"5");
  EXPECT_EQ(store.Pages.XMLDoc().Root().FindItem(u"anchors")->Items(0)->Prop(u"top"), u"10");
}

// Loads a prepared-report file made of `body` (its pages, anchors, outline) and an empty source
// page and dictionary.
void LoadPrepared(TfrxPreviewPages& pages, const std::string& body) {
  const std::string prepared = "<?xml version=\"1.0\" encoding=\"utf-8\"?><preparedreport>" + body +
                               "<sourcepages><TfrxReportPage/></sourcepages><dictionary/></preparedreport>";
  TBytesStream stream(Bytes(prepared.begin(), prepared.end()));
  pages.LoadFromStream(stream, false);
}

TEST(PreviewPages, AnAnchorOfADamagedFileOnNoPageLeadsNowhere) {
  const struct {
    const char* Page;
    int AnchorPage;  // GetAnchorPage
    int LeadsTo;     // the 1-based page a link goes to, 0 for nowhere
  } cases[] = {
      {"1", 2, 2},  {"0", 1, 1},          {"2", 3, 0},          {"-1", 0, 0},
      {"", 1, 0},   {"x", 1, 0},          {"2147483647", 1, 0}, {"2147483648", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Page);
    // Two pages without objects and one anchor, as a file holds them.
    TfrxReport report(nullptr);
    TfrxPreviewPages loaded(&report);
    LoadPrepared(loaded, std::string("<previewpages><page0/><page0/></previewpages><anchors>"
                                     "<item text=\"a\" page=\"") +
                             c.Page + "\" top=\"40\"/></anchors>");
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.GetAnchorPage(u"a"), c.AnchorPage);
    int pageNo = 0, top = 0;
    EXPECT_EQ(loaded.GetAnchorPosition(u"a", pageNo, top), c.LeadsTo != 0);
    EXPECT_EQ(pageNo, c.LeadsTo);
    EXPECT_EQ(top, c.LeadsTo != 0 ? 40 : 0);
  }
}

// Pages of another store are appended after this one's: a damaged file's anchor and outline item
// on the last integer page move past it and lead nowhere.
TEST(PreviewPages, AppendedPagesOfADamagedFileLeadNowhereFromTheLastPage) {
  TfrxReport report(nullptr);
  TfrxPreviewPages damaged(&report);
  LoadPrepared(damaged, "<previewpages><page0/></previewpages>"
                        "<anchors><item text=\"a\" page=\"2147483647\" top=\"40\"/></anchors>"
                        "<outline><item text=\"o\" page=\"2147483647\" top=\"0\"/></outline>");
  TStoreFixture store;
  store.Build(1);
  store.Pages.AddFrom(damaged);
  ASSERT_EQ(store.Pages.Count(), 2);
  int pageNo = 0, top = 0;
  EXPECT_FALSE(store.Pages.GetAnchorPosition(u"a", pageNo, top));
  EXPECT_EQ(store.Pages.FindAnchor(u"a")->Prop(u"page"), u"2147483648");
  const TfrxXMLItem* outline = store.Pages.XMLDoc().Root().FindItem(u"outline");
  ASSERT_EQ(outline->Count(), 1);
  EXPECT_EQ(outline->Items(0)->Prop(u"page"), u"2147483648");
}

TEST(PreviewPages, OutlineEntriesNestAndShiftWithTheirChildrenOnly) {
  TStoreFixture store;
  store.Build(1);
  TfrxCustomOutline& outline = *store.Pages.Outline();
  outline.AddItem(u"A & B", 10);
  outline.LevelUp();
  TfrxXMLItem* first = outline.GetCurPosition();
  outline.LevelDown(0);
  outline.AddItem(u"child", 12);
  outline.LevelRoot();
  outline.AddItem(u"next", 30);
  outline.AddItem(u"next child", 50);
  outline.LevelRoot();
  outline.AddItem(u"later", 80);
  outline.LevelRoot();
  EXPECT_EQ(outline.Count(), 3);
  String text;
  int page = -1, top = -1;
  outline.GetItem(0, text, page, top);
  EXPECT_EQ(text, u"A & B");
  EXPECT_EQ(page, 0);

  outline.ShiftItems(first, 4);
  outline.GetItem(1, text, page, top);
  EXPECT_EQ(page, 1);
  EXPECT_EQ(top, 4);
  outline.LevelDown(1);
  outline.GetItem(0, text, page, top);
  EXPECT_EQ(page, 1);
  EXPECT_EQ(top, 24);
  outline.LevelRoot();
  outline.GetItem(2, text, page, top);
  EXPECT_EQ(page, 0);
  EXPECT_EQ(top, 80);
}

TEST(PreviewPages, CutBandsArePastedAtTheirOldDistances) {
  TStoreFixture store;
  store.Build(1);
  store.Pages.AddObject(store.Band);
  store.Band->SetTop(70);
  store.Pages.AddObject(store.Band);
  store.Pages.CutObjects(0);
  EXPECT_EQ(store.Pages.GetCurPosition(), 0);
  store.Pages.PasteObjects(0, 0);
  TfrxXMLItem* page = store.Pages.XMLDoc().Root().FindItem(u"previewpages")->Items(0);
  ASSERT_EQ(page->Count(), 3);
  EXPECT_EQ(page->Items(0)->Prop(u"l"), u"0");
  EXPECT_EQ(page->Items(0)->Prop(u"t"), u"0");
  EXPECT_EQ(page->Items(2)->Prop(u"t"), u"50");
  EXPECT_EQ(store.Pages.XMLDoc().Root().Find(u"cutted"), -1);

  store.Pages.CutObjects(3);
  store.Pages.PasteObjects(5, 5);
  EXPECT_EQ(store.Pages.XMLDoc().Root().Find(u"cutted"), -1);
  EXPECT_EQ(page->Count(), 3);
}

TEST(PreviewPages, TheLowestBandBottomSkipsFootersOverlaysAndOtherColumns) {
  TStoreFixture store;
  auto footer = new TfrxPageFooter(store.Page);
  footer->CreateUniqueName();
  footer->SetBounds(0, 900, 700, 40);
  auto header = new TfrxPageHeader(store.Page);
  header->CreateUniqueName();
  header->SetBounds(350, 0, 700, 15);
  auto overlay = new TfrxOverlay(store.Page);
  overlay->CreateUniqueName();
  overlay->SetBounds(0, 800, 700, 40);
  store.Build(1);  // the band at (0, 20), 30 high
  store.Pages.AddObject(footer);
  store.Pages.AddObject(overlay);
  store.Pages.AddObject(header);
  store.Band->SetBounds(350, 100, 300, 30);
  store.Pages.AddObject(store.Band);
  EXPECT_EQ(store.Pages.GetLastY(0), 130);
  EXPECT_EQ(store.Pages.GetLastY(1), 15);  // only the page header counts in another column
  store.Band->SetBounds(0, 20, 700, 30);
  EXPECT_EQ(store.Pages.GetLastY(350), 130);
  EXPECT_TRUE(store.Pages.BandExists(store.Band));
  EXPECT_TRUE(store.Pages.BandExists(footer));
}

TEST(PreviewPages, EmptyPagesDeletedPagesAndPagesOfAnotherStore) {
  TStoreFixture store;
  store.Pages.AddEmptyPage(0);
  store.Pages.DeletePage(0);
  EXPECT_EQ(store.Pages.Count(), 0);
  store.Build(1);
  store.Pages.DeletePage(0);
  EXPECT_EQ(store.Pages.Count(), 1);
  store.Pages.AddEmptyPage(0);
  EXPECT_EQ(store.Pages.Count(), 2);
  EXPECT_EQ(store.Pages.GetPage(0)->AllObjects().size(), 0u);
  store.Pages.DeletePage(0);
  EXPECT_EQ(store.Pages.Count(), 1);
  store.Pages.Outline()->AddItem(u"first", 0);
  store.Pages.Finish();

  TStoreFixture other;
  other.Build(2);
  other.Pages.AddAnchor(u"there");
  other.Pages.Outline()->AddItem(u"second", 7);
  other.Pages.Finish();
  const std::vector<String> otherTexts = PageTexts(other.Pages);
  store.Pages.AddFrom(other.Pages);
  ASSERT_EQ(store.Pages.Count(), 3);
  EXPECT_EQ(store.Pages.GetAnchorPage(u"there"), 3);
  TfrxCustomOutline& outline = *store.Pages.Outline();
  outline.LevelRoot();
  ASSERT_EQ(outline.Count(), 2);
  String text;
  int page = -1, top = -1;
  outline.GetItem(1, text, page, top);
  EXPECT_EQ(text, u"second");
  EXPECT_EQ(page, 2);
  EXPECT_EQ(top, 7);
  // Whole pages: read back as they were, and never swapped out.
  std::vector<String> appended;
  for (int i = 1; i < 3; ++i)
    for (TfrxComponent* obj : store.Pages.GetPage(i)->AllObjects()) appended.push_back(obj->AllDiff(nullptr));
  EXPECT_EQ(appended, otherTexts);
  EXPECT_FALSE(store.Pages.XMLDoc().Root().FindItem(u"previewpages")->Items(2)->Unloadable());
}

TEST(PreviewPages, MemoryControlSwapsPageBodiesOutWhenTheEstimatePassesMaxMemSize) {
  TScratchDir dir;
  TStoreFixture store;
  store.Report.EngineOptions().UseFileCache = true;
  store.Report.EngineOptions().MaxMemSize = 0;
  store.Report.EngineOptions().TempDir = dir.Path();
  store.Build(5);
  TfrxXMLItem* pages = store.Pages.XMLDoc().Root().FindItem(u"previewpages");
  EXPECT_TRUE(pages->Items(1)->Loaded());
  EXPECT_FALSE(pages->Items(2)->Loaded());
  // The page before the last may still be written to.
  EXPECT_TRUE(pages->Items(3)->Loaded());
  EXPECT_TRUE(pages->Items(4)->Loaded());
  EXPECT_NE(store.Pages.GetPage(2)->AllObjects()[1]->AllDiff(nullptr).find(u"page 3 memo 0"),
            String::npos);
}

TEST(PreviewPages, PageSizesEditedPagesObjectsMadeDuringARunAndProgress) {
  TStoreFixture store;
  std::vector<int> progress;
  store.Pages.OnProgress = [&](TfrxProgressStage stage, TfrxProgressType, int value) {
    progress.push_back(stage == psProgress ? value : -1 - int(stage));
  };
  store.Build(2);
  // Sizes of delta pages come from their source page, without building them.
  const TPoint size = store.Pages.GetPageSize(1);
  EXPECT_EQ(size.X, static_cast<int>(Round(store.Page->Width())));
  EXPECT_EQ(store.Pages.PagesBuilt(), 0);
  EXPECT_EQ(store.Pages.GetPageSize(2).X, 0);

  store.Pages.UpdatePageDimensions(store.Page, 100 * 3.77953, 50 * 3.77953);
  EXPECT_EQ(store.Pages.SourcePages(0)->PaperSize(), 256);
  EXPECT_NEAR(static_cast<double>(store.Pages.GetPage(0)->PaperHeight()), 50, 0.01);

  auto extra = new TfrxMemoView(store.Band);
  extra->CreateUniqueName();
  store.Pages.AddToSourcePage(extra);
  EXPECT_EQ(extra->AliasName(), u"m5");
  ASSERT_NE(extra->FOriginalComponent, nullptr);
  extra->SetText(u"made during the run");
  store.Pages.AddObject(store.Band);

  TfrxReportPage edited(nullptr);
  auto memo = new TfrxMemoView(&edited);
  memo->SetName(u"Edited");
  memo->SetText(u"by hand");
  store.Pages.ModifyPage(0, &edited);
  store.Pages.Finish();
  TfrxXMLItem* pages = store.Pages.XMLDoc().Root().FindItem(u"previewpages");
  EXPECT_EQ(pages->Items(0)->Name(), u"TfrxReportPage");
  EXPECT_EQ(store.Pages.GetPage(0)->FindObject(u"Edited")->AllDiff(nullptr), memo->AllDiff(nullptr));
  EXPECT_NE(store.Pages.GetPage(1)->AllObjects().back()->AllDiff(nullptr).find(u"made during the run"),
            String::npos);
  EXPECT_EQ(progress, (std::vector<int>{-1, 1, 2, -3}));
}

TEST(PreviewPages, ACachedPageEditedInPlaceIsWrittenBack) {
  TStoreFixture store;
  store.Build(2);
  store.Pages.Finish();
  TfrxReportPage* page = store.Pages.GetPage(1);
  auto memo = dynamic_cast<TfrxMemoView*>(page->FindObject(store.Memos[0]->Name()));
  ASSERT_NE(memo, nullptr);
  memo->SetText(u"edited in the preview");
  store.Pages.ModifyPage(1, page);
  auto read = dynamic_cast<TfrxMemoView*>(store.Pages.GetPage(1)->FindObject(store.Memos[0]->Name()));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Text(), u"edited in the preview\r\n");
}

}  // namespace
