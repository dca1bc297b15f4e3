// Saving the prepared report from the preview window with the system's own keyboard: again to
// the name just saved to and over a report opened from a file, which saves every time, and over
// a name that cannot take the file, where one box names the file and says why, and the preview
// goes on showing every page.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/scratch_dir.h"
#include "base/win_text.h"
#include "report/frxOutputServices.h"
#include "report_output/frxPreviewForm_win.h"
#include "report_output/preview_fixture_win.h"
#include "ui/real_input_win.h"

namespace {

// The preview window over three pages, "page 1" to "page 3", and a folder for the clerk's file.
struct TPreviewToSave {
  TPreviewToSave() {
    for (int i = 1; i <= 3; ++i) F.AddPage(u"page " + IntToStr(i));
    Window = F.ShowPreviewWindow(800, 600);
    Preview = dynamic_cast<TfrxPreview*>(Window->Preview());
    F.Harness.ClearDialogs();
  }

  // The key with Ctrl, its file dialog answered with the target. An answer left unused would
  // go to a later key's dialog: each key must have shown its own.
  void Give(WORD key) {
    const auto fileDialogs = [&] {
      return std::count_if(F.Harness.Dialogs().begin(), F.Harness.Dialogs().end(),
                           [](const TShownDialog& d) { return d.Kind == TShownDialog::dkFileDialog; });
    };
    const auto before = fileDialogs();
    F.Harness.AnswerFileDialog(true, Target);
    PressWithKeyboard({VK_CONTROL, key});
    EXPECT_EQ(fileDialogs(), before + 1) << "Ctrl+" << char(key) << " showed no file dialog";
  }

  std::vector<String> MessageBoxes() const {
    std::vector<String> boxes;
    for (const TShownDialog& shown : F.Harness.Dialogs())
      if (shown.Kind == TShownDialog::dkMessageBox) boxes.push_back(shown.Text);
    return boxes;
  }

  // The preview is free and shows each page's text, on that page alone.
  void ExpectEveryPageShown() {
    EXPECT_FALSE(Preview->Locked());
    EXPECT_EQ(Preview->PageCount(), 3);
    for (int page = 1; page <= 3; ++page)
      EXPECT_TRUE(Preview->FindText(u"page " + IntToStr(page), true, true)) << page;
    F.Harness.Check();
  }

  // First, so that it goes last: the fixture's store holds the file it last saved.
  TScratchDir Scratch;
  TPreviewFixture F;
  std::unique_ptr<TfrxPreviewWindow> Window;
  TfrxPreview* Preview;
  const String Target = Scratch / u"liste.fp3";
};

TEST(PreviewSave, ControlSAgainToTheNameJustSavedToAndOverAnOpenedReportSavesEveryTime) {
  TPreviewToSave p;
  ASSERT_NE(p.Preview, nullptr);
  ClickWithMouse(p.Preview);
  p.Give('S');
  p.Give('S');
  p.Give('O');  // the preview's Open, of the file just saved
  p.Give('S');
  p.Give('S');
  EXPECT_EQ(p.MessageBoxes(), std::vector<String>{});
  EXPECT_EQ(ListDirectory(p.Scratch.Path(), u"*"), std::vector<String>{u"liste.fp3"});
  p.ExpectEveryPageShown();
  TfrxReport report(nullptr);
  TfrxPreviewPages saved(&report);
  saved.LoadFromFile(p.Target, true);
  EXPECT_EQ(saved.Count(), 3);
}

TEST(PreviewSave, ControlSOverAFolderShowsOneBoxAndThePreviewShowsEveryPageStill) {
  TPreviewToSave p;
  ASSERT_NE(p.Preview, nullptr);
  ForceDirectories(p.Target);
  ClickWithMouse(p.Preview);
  p.Give('S');
  EXPECT_EQ(p.MessageBoxes(), std::vector<String>{u"Cannot create file \"" + p.Target + u"\". " +
                                                  SystemErrorMessage(ERROR_ACCESS_DENIED) + u"."});
  EXPECT_EQ(ListDirectory(p.Scratch.Path(), u"*"), std::vector<String>{u"liste.fp3"});
  p.ExpectEveryPageShown();
}

}  // namespace
