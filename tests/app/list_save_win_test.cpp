// A list saved from its preview with the system's own keyboard, and its preview closed: the program
// holds the file no longer, so that the next list saves to that name with no box and another
// program can replace it (Windows refuses to replace a file any handle holds). A file opened there
// is read whole and let go at once. A modeless preview shows its first page once prepared, keeps
// the pages it shows while it is open, and lets go of them, with their file, once closed.
#include "app/register_windows.h"

#include "app/list_buttons.h"
#include "base/win_text.h"
#include "report/frxPreviewPages.h"
#include "report/preview_pages_fixture.h"
#include "report_output/frxPreviewForm_win.h"
#include "ui/real_input_win.h"
#include "ui/statusbar.h"

namespace {

// Another program puts a copy of `file` in its place, as a copy over it does; the system's reason
// when it cannot.
String ReplacedByAnotherProgram(const String& file) {
  const String copy = file + u".copy";
  if (!::CopyFileW(Wide(file), Wide(copy), FALSE)) return SystemErrorMessage(::GetLastError());
  if (::MoveFileExW(Wide(copy), Wide(file), MOVEFILE_REPLACE_EXISTING)) return u"(replaced)";
  const String why = SystemErrorMessage(::GetLastError());
  ::DeleteFileW(Wide(copy));
  return why;
}

class ListSavedAndClosed : public RegisterWindows {
 protected:
  // Entered and delivered within the lists' range, and one still pending: each list differs.
  ListSavedAndClosed()
      : RegisterWindows({Pending(1111111, u"BENALI AHMED", Now() - 2),
                         Delivered(2222222, u"KACI LEILA", Now() - 3)}) {}

  void SetUp() override {
    RegisterWindows::SetUp();
    ShowMainWindow();
  }

  // The list `list` shown in a modeless preview, as a report opened in a preview can make it ask,
  // once its pages are prepared (before the preview showed, or inside it): the preview, or
  // nullptr when none showed in time.
  TfrxPreviewForm* ShowModeless(const TListButton& list, bool preparedFirst) {
    TfrxReport* report = list.Report;
    report->PreviewOptions().Modal = false;
    report->OldStyleProgress = preparedFirst;
    Harness.Click(FindComponentAs<TControl>(list.Window, list.Button));
    WaitFor([&] { return ModelessPreviewPrepared(report); }, kPreparedTimeoutMs);
    TfrxPreviewForm* preview = AnyPreview();
    return preview && preview->Visible() ? preview : nullptr;
  }
  void TearDown() override {
    for (const TListButton& list : ListButtons()) {
      list.Report->PreviewOptions().Modal = true;
      list.Report->OldStyleProgress = false;
    }
    RegisterWindows::TearDown();
  }

  // What the clerk was shown: a file dialog as "(file dialog)", a box by its text.
  std::vector<String> Shown() const {
    std::vector<String> shown;
    for (const TShownDialog& dialog : Harness.Dialogs())
      shown.push_back(dialog.Kind == TShownDialog::dkFileDialog ? String(u"(file dialog)")
                                                                : dialog.Text);
    return shown;
  }
};

TEST_F(ListSavedAndClosed, TheNextListSavesToItsNameAndAnotherProgramCanReplaceIt) {
  const String folder = Register.Folder() + u"listes\\";
  ForceDirectories(folder);
  const String file = folder + u"x.fp3";
  const struct {
    int List;  // in ListButtons()
    WORD Key;  // with Ctrl: 'S' saves to `file`, 'O' opens it
  } rounds[] = {{0, 'S'}, {1, 'S'}, {2, 'O'}};
  std::vector<std::vector<String>> shownPages;
  for (const auto& round : rounds) {
    const TListButton list = ListButtons()[size_t(round.List)];
    SCOPED_TRACE(StringToUtf8(list.Report->Name()) + (round.Key == 'S' ? " saved" : " opened"));
    std::vector<String> pages;
    bool closed = false;
    Harness.ClearDialogs();
    WhenPreviewPrepared(list.Report, [&](TfrxPreviewForm& preview) {
      Harness.AnswerFileDialog(true, file);
      PressWithKeyboard({VK_CONTROL, round.Key});
      auto* store = dynamic_cast<TfrxPreviewPages*>(list.Report->PreviewPages());
      ASSERT_NE(store, nullptr);
      // As stored, not as drawn: drawing a page straightens its lines' frames.
      store->ClearPageCache();
      pages = PageTexts(*store);
      PressWithKeyboard(VK_ESCAPE);
      closed = preview.ModalResult() != mrNone;
    });
    Harness.Click(FindComponentAs<TControl>(list.Window, list.Button));
    Harness.Check();
    ASSERT_TRUE(closed) << "Escape did not close the preview";
    EXPECT_EQ(Shown(), std::vector<String>{u"(file dialog)"});
    ASSERT_FALSE(pages.empty());
    // Saved, the file holds the pages the preview showed; opened, the preview showed the file's.
    EXPECT_EQ(PagesOfFile(file), pages);
    shownPages.push_back(pages);
    EXPECT_EQ(ReplacedByAnotherProgram(file), u"(replaced)");
  }
  EXPECT_NE(shownPages[0], shownPages[1]) << "the two lists saved the same pages";
  EXPECT_EQ(shownPages[2], shownPages[1]) << "the preview did not open the second list's file";
  EXPECT_EQ(ListDirectory(folder, u"*"), std::vector<String>{u"x.fp3"});
}

// A list whose report asks for a modeless preview, as a prepared report opened in a preview can
// make it ask: the button returns while the preview shows, and the preview shows its first page,
// with the page count and the zoom, and keeps its pages, whether they were prepared before it
// showed or from inside it, with no click in it.
TEST_F(ListSavedAndClosed, AModelessPreviewShowsAndKeepsItsPages) {
  const TListButton list = ListButtons()[2];
  for (const bool preparedFirst : {false, true}) {
    SCOPED_TRACE(preparedFirst ? "prepared before the preview showed" : "prepared inside the preview");
    TfrxPreviewForm* preview = ShowModeless(list, preparedFirst);
    ASSERT_NE(preview, nullptr) << "no preview showed";
    EXPECT_FALSE(preview->Modal());
    const int count = list.Report->PreviewPages()->Count();
    ASSERT_GT(count, 0) << "the preview showing the list has no pages";
    Harness.ProcessMessages();
    EXPECT_EQ(preview->StatusBar->Panels(0).Text(), u"Page 1 of " + IntToStr(count));
    EXPECT_EQ(preview->PageE->Text(), u"1");
    EXPECT_EQ(preview->PreviewControl()->PageNo(), 1);
    EXPECT_EQ(preview->ZoomCB->Text(),
              IntToStr(Round(preview->PreviewControl()->Zoom() * 100)) + u"%");
    preview->Close();  // a modeless preview frees itself once closed
    Harness.ProcessMessages();
  }
}

// Closed at once, before its list is prepared: the preparation does not run after it, and nothing
// is shown or kept.
TEST_F(ListSavedAndClosed, AModelessPreviewClosedBeforeItsListIsPreparedLeavesNothing) {
  const TListButton list = ListButtons()[2];
  list.Report->PreviewOptions().Modal = false;
  Harness.Click(FindComponentAs<TControl>(list.Window, list.Button));
  TfrxPreviewForm* preview = AnyPreview();
  ASSERT_NE(preview, nullptr) << "no preview showed";
  preview->Close();
  for (int i = 0; i < 20; ++i) {  // well past the start timer's 50 ms
    Harness.ProcessMessages();
    ::Sleep(10);
  }
  EXPECT_EQ(AnyPreview(), nullptr);
  EXPECT_FALSE(list.Report->Engine()->Running);
  EXPECT_EQ(list.Report->PreviewPages()->Count(), 0);
  EXPECT_EQ(list.Report->Preview(), nullptr);
  EXPECT_TRUE(Harness.Dialogs().empty());
}

// A modeless preview saves the list, and the clerk closes it: once it has gone the program holds
// the file no longer, so another program can replace it.
TEST_F(ListSavedAndClosed, AClosedModelessPreviewHoldsNoFile) {
  const String file = Register.Folder() + u"modeless.fp3";
  const TListButton list = ListButtons()[2];
  TfrxPreviewForm* preview = ShowModeless(list, false);
  ASSERT_NE(preview, nullptr) << "no preview showed";
  Harness.AnswerFileDialog(true, file);
  PressWithKeyboard({VK_CONTROL, 'S'});
  ASSERT_EQ(Shown(), std::vector<String>{u"(file dialog)"});
  auto* store = dynamic_cast<TfrxPreviewPages*>(list.Report->PreviewPages());
  ASSERT_NE(store, nullptr);
  store->ClearPageCache();
  const std::vector<String> pages = PageTexts(*store);
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(PagesOfFile(file), pages);

  PressWithKeyboard(VK_ESCAPE);
  WaitFor([] { return AnyPreview() == nullptr; });
  ASSERT_EQ(AnyPreview(), nullptr) << "Escape did not close the modeless preview";
  EXPECT_EQ(list.Report->PreviewPages()->Count(), 0);
  EXPECT_EQ(ReplacedByAnotherProgram(file), u"(replaced)");
}

}  // namespace
