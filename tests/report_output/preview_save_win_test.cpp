// Saving the prepared report from the preview window with the system's own keyboard: again to
// the name just saved to and over a report opened from a file, which saves every time, and over
// a name that cannot take the file, where one box names the file and says why, and the preview
// goes on showing every page.
#include <gtest/gtest.h>

#include "base/scratch_dir.h"
#include "base/win_text.h"
#include "report/frxOutputServices.h"
#include "report_output/frxPreviewForm_win.h"
#include "report_output/preview_fixture_win.h"
#include "ui/real_input_win.h"

namespace {

std::vector<String> MessageBoxes(const TUiHarness& harness) {
  std::vector<String> boxes;
  for (const TShownDialog& shown : harness.Dialogs())
    if (shown.Kind == TShownDialog::dkMessageBox) boxes.push_back(shown.Text);
  return boxes;
}

TEST(PreviewSave, ControlSAgainToTheNameJustSavedToAndOverAnOpenedReportSavesEveryTime) {
  TPreviewFixture f;
  for (int i = 1; i <= 3; ++i) f.AddPage(u"page " + IntToStr(i));
  std::unique_ptr<TfrxPreviewWindow> window = f.ShowPreviewWindow(800, 600);
  auto* preview = dynamic_cast<TfrxPreview*>(window->Preview());
  ASSERT_NE(preview, nullptr);
  TScratchDir scratch;
  const String target = scratch / u"liste.fp3";
  const auto give = [&](WORD key) {
    f.Harness.AnswerFileDialog(true, target);
    PressWithKeyboard({VK_CONTROL, key});
  };

  f.Harness.ClearDialogs();
  ClickWithMouse(preview);
  give('S');
  give('S');
  give('O');  // the preview's Open, of the file just saved
  give('S');
  give('S');
  EXPECT_EQ(MessageBoxes(f.Harness), std::vector<String>{});
  EXPECT_EQ(ListDirectory(scratch.Path(), u"*"), std::vector<String>{u"liste.fp3"});
  EXPECT_EQ(preview->PageCount(), 3);
  for (int page = 1; page <= 3; ++page)
    EXPECT_TRUE(preview->FindText(u"page " + IntToStr(page), true, true)) << page;
  TfrxReport report(nullptr);
  TfrxPreviewPages saved(&report);
  saved.LoadFromFile(target, true);
  EXPECT_EQ(saved.Count(), 3);
  f.Harness.Check();
}

TEST(PreviewSave, ControlSOverAFolderShowsOneBoxAndThePreviewShowsEveryPageStill) {
  TPreviewFixture f;
  for (int i = 1; i <= 3; ++i) f.AddPage(u"page " + IntToStr(i));
  std::unique_ptr<TfrxPreviewWindow> window = f.ShowPreviewWindow(800, 600);
  auto* preview = dynamic_cast<TfrxPreview*>(window->Preview());
  ASSERT_NE(preview, nullptr);
  TScratchDir scratch;
  const String target = scratch / u"liste.fp3";
  ForceDirectories(target);

  f.Harness.ClearDialogs();
  f.Harness.AnswerFileDialog(true, target);
  ClickWithMouse(preview);
  PressWithKeyboard({VK_CONTROL, 'S'});
  EXPECT_EQ(MessageBoxes(f.Harness), std::vector<String>{u"Cannot create file \"" + target + u"\". " +
                                       SystemErrorMessage(ERROR_ACCESS_DENIED) + u"."});
  EXPECT_EQ(ListDirectory(scratch.Path(), u"*"), std::vector<String>{u"liste.fp3"});

  EXPECT_FALSE(preview->Locked());
  EXPECT_EQ(preview->PageCount(), 3);
  // Each page's text is found, on that page alone.
  for (int page = 1; page <= 3; ++page)
    EXPECT_TRUE(preview->FindText(u"page " + IntToStr(page), true, true)) << page;
  f.Harness.Check();
}

}  // namespace
