// Saving a prepared report over the file its pages are read from while another program holds
// that file open without delete sharing: Windows refuses the replacement, and the store reads on.
#include <windows.h>

#include <gtest/gtest.h>

#include "base/win_text.h"
#include "failed_save_fixture.h"

namespace {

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
  f.ExpectWholeAfterAFailedSave(folderBefore);
  CloseHandle(held);
}

}  // namespace
