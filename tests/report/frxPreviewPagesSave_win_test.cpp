// Saving a prepared report where Windows refuses to replace a file that any handle holds open:
// the store's own handle on the file it read its pages from never stands in the way of the next
// save, and another program's handle is refused with the store reading on.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "base/win_text.h"
#include "engine_fixture.h"
#include "failed_save_fixture.h"

namespace {

// A list as its preview holds it: a report prepared over rows enough for six pages.
struct TPreparedList : TEngineFixture {
  TPreparedList() {
    std::vector<std::vector<Variant>> rows;
    for (int i = 0; i < 300; ++i) rows.push_back({1000000 + i, u"CLIENT " + IntToStr(i)});
    auto ds = AddDataSet(u"DS", {u"n_ccp", u"nom_prenom"}, std::move(rows));
    auto band = AddBand<TfrxMasterData>(u"MasterData1", 0, 18);
    band->SetDataSet(ds);
    AddMemo(band, u"Account", u"[DS.\"n_ccp\"]");
    AddMemo(band, u"Name", u"[DS.\"nom_prenom\"]", 120, 0, 300);
  }
};

TEST(PreviewPagesSave, AgainToTheNameJustSavedToOrToAnEarlierOneSavesEveryTime) {
  const struct {
    const char* Name;
    std::vector<const char16_t*> Saves;
  } orders[] = {
      {"three times to one name", {u"list.fp3", u"list.fp3", u"list.fp3"}},
      {"to A, B, then A", {u"a.fp3", u"b.fp3", u"a.fp3"}},
  };
  for (const bool opened : {false, true}) {
    for (const auto& order : orders) {
      SCOPED_TRACE(std::string(opened ? "opened from list.fp3, " : "prepared, ") + order.Name);
      TScratchDir dir;
      TPreparedList list;
      ASSERT_TRUE(list.Run()) << StringToUtf8(list.Report.Errors().Text());
      TfrxPreviewPages& prepared = *dynamic_cast<TfrxPreviewPages*>(list.Report.PreviewPages());
      const std::vector<String> before = PageTexts(prepared);
      ASSERT_GE(before.size(), 6u * 2);
      TfrxReport openedReport(nullptr);
      TfrxPreviewPages openedPages(&openedReport);
      if (opened) {
        {
          TFileStream file(dir / u"list.fp3", fmCreate);
          prepared.SaveToStream(file);
        }
        openedPages.LoadFromFile(dir / u"list.fp3", true);
      }
      TfrxPreviewPages& pages = opened ? openedPages : prepared;
      std::vector<String> names;
      if (opened) names.push_back(u"list.fp3");
      for (const char16_t* name : order.Saves) {
        SCOPED_TRACE(StringToUtf8(name));
        EXPECT_EQ(MessageOf([&] { pages.SaveToFile(dir / name); }), u"(no error)");
        EXPECT_EQ(PageTexts(pages), before);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
      }
      for (const String& name : names) EXPECT_EQ(PagesOfFile(dir / name), before) << StringToUtf8(name);
      std::sort(names.begin(), names.end());
      EXPECT_EQ(ListDirectory(dir.Path(), u"*"), names);
    }
  }
}

TEST(PreviewPagesSave, OverItsOwnSourceHeldOpenByAnotherProgramKeepsEveryPageAndTheFile) {
  TFailedSaveFixture f;
  const String file = f.Folder / u"list.fp3";
  f.Store.Pages.SaveToFile(file);
  // A viewer reading it, sharing it for reading only: the system refuses to replace it.
  HANDLE held = CreateFileW(Wide(file), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const auto folderBefore = f.FolderContents();
  EXPECT_EQ(f.SaveError(file), u"Cannot create file \"" + file + u"\". " +
                                   SystemErrorMessage(ERROR_ACCESS_DENIED));
  EXPECT_EQ(PageTexts(f.Store.Pages), f.Before);
  EXPECT_EQ(f.FolderContents(), folderBefore);
  // The viewer was what refused: once it has let go, the same save replaces the file.
  CloseHandle(held);
  EXPECT_EQ(f.SaveError(file), u"(no error)");
  EXPECT_EQ(PageTexts(f.Store.Pages), f.Before);
  EXPECT_EQ(PagesOfFile(file), f.Before);
}

}  // namespace
