// A store of five prepared pages, some of them swapped out to a swap file in a folder of their
// own, and what a Save of it that fails must leave: the store reading every page as before, the
// clerk's folder holding what it held byte for byte, and a later save to a good name working.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/files.h"
#include "base/scratch_dir.h"
#include "file_text_fixture.h"
#include "preview_pages_fixture.h"
#include "test_util.h"

struct TFailedSaveFixture {
  TFailedSaveFixture() {
    TfrxEngineOptions& options = Store.Report.EngineOptions();
    options.UseFileCache = true;
    options.MaxMemSize = 0;
    options.TempDir = Swap.Path();
    Store.Build(5);
    Store.Pages.Finish();
    Before = PageTexts(Store.Pages);
  }

  // Each name in the folder with the file's bytes ("(folder)" for a folder).
  std::vector<std::pair<String, std::string>> FolderContents() const {
    std::vector<std::pair<String, std::string>> contents;
    for (const String& name : ListDirectory(Folder.Path(), u"*")) {
      const String path = Folder / name;
      contents.emplace_back(name, DirectoryExists(path) ? "(folder)" : FileText(path));
    }
    return contents;
  }

  // Saves over `target`: the save must raise an error that begins with `start` and goes on with
  // the system's reason, and leave the store and the folder whole.
  void ExpectFailedSave(const String& target, const String& start) {
    const auto folderBefore = FolderContents();
    EXPECT_TRUE(NamesTheFileAndSaysWhy(SaveError(target), start));
    ExpectWholeAfterAFailedSave(folderBefore);
  }

  String SaveError(const String& target) {
    return MessageOf([&] { Store.Pages.SaveToFile(target); });
  }

  // Every page reads as before, the folder holds what it held, and a save to a good name works.
  void ExpectWholeAfterAFailedSave(const std::vector<std::pair<String, std::string>>& folderBefore) {
    EXPECT_EQ(Store.Pages.Count(), 5);
    EXPECT_EQ(PageTexts(Store.Pages), Before);
    EXPECT_EQ(FolderContents(), folderBefore);

    const String good = Folder / u"good.fp3";
    Store.Pages.SaveToFile(good);
    EXPECT_EQ(PageTexts(Store.Pages), Before);
    EXPECT_EQ(PagesOfFile(good), Before);
  }

  TScratchDir Folder;  // the clerk's
  TScratchDir Swap;
  TStoreFixture Store;
  std::vector<String> Before;
};
