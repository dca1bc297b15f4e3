// The preview control over a store of test pages: navigation, zoom, keys, progressive layout,
// painting, mouse, search and files.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/scratch_dir.h"
#include "base/streams.h"
#include "report/frxRes.h"
#include "report_output/frxSearchDialog_win.h"
#include "report_output/preview_fixture_win.h"
#include "report/frxOutputServices.h"
#include "report/frxPrinter.h"
#include "ui/bitmap.h"
#include "ui/extctrls.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"
#include "report_output/frxPreviewTabs_win.h"
#include "ui/tabcontrol.h"
#include "ui/splitter.h"
#include "ui/treeview.h"
#include "ui/real_input_win.h"

namespace {

void SetCtrl(bool down) {
  BYTE keys[256];
  ::GetKeyboardState(keys);
  keys[VK_CONTROL] = down ? 0x80 : 0;
  ::SetKeyboardState(keys);
}

TColor At(TBitmap& bitmap, int x, int y) { return bitmap.Canvas()->Pixels(x, y); }

// The pixels inside page `index`'s frame on `shot` of the workspace that differ from what the store
// draws on white at the workspace's zoom and place: 0 when nothing is drawn over the page.
int PixelsOverThePage(TDrawnPages& pages, TfrxPreviewWorkspace* ws, TBitmap& shot, int index) {
  const TRect r = ws->PageList().GetPageBounds(index, ws->ClientWidth(), false, ws->Zoom());
  TBitmap expected;
  expected.SetPixelFormat(pf32bit);
  expected.SetSize(shot.Width(), shot.Height());
  expected.Canvas()->Brush()->SetColor(clWhite);
  expected.Canvas()->FillRect(Rect(0, 0, shot.Width(), shot.Height()));
  pages.DrawPage(index, expected.Canvas(), ws->Zoom(), ws->Zoom(), r.Left, r.Top);
  int differing = 0;
  for (int y = r.Top + 1; y < std::min(r.Bottom - 1, shot.Height()); ++y)
    for (int x = r.Left + 1; x < std::min(r.Right - 1, shot.Width()); ++x)
      if (At(shot, x, y) != At(expected, x, y)) ++differing;
  return differing;
}

// The store's events without the pointer moves that the system adds where the mouse really is.
std::vector<TDrawnPages::TOver> ClicksOnly(const std::vector<TDrawnPages::TOver>& events) {
  std::vector<TDrawnPages::TOver> clicks;
  for (const auto& e : events)
    if (e.Event != meMouseMove) clicks.push_back(e);
  return clicks;
}

}  // namespace

TEST(Preview, PageNumbersAndZoomsAreClamped) {
  TPreviewFixture f;
  f.Show();
  EXPECT_EQ(f.Preview->PageNo(), 0);  // an empty store
  f.AddPages({{u"a", u""}, {u"b", u""}, {u"c", u""}});
  f.Preview->UpdatePages();
  struct Case {
    int set, shown;
  } cases[] = {{0, 1}, {2, 2}, {1000, 3}, {-5, 1}};
  for (const Case& c : cases) {
    f.Preview->SetPageNo(c.set);
    EXPECT_EQ(f.Preview->PageNo(), c.shown) << c.set;
  }
  f.Preview->SetZoom(0.1);
  EXPECT_EQ(f.Preview->Zoom(), Extended(0.25));
  EXPECT_EQ(f.Preview->Workspace()->Zoom(), Extended(0.25));
  f.Preview->SetZoom(0.5);
  f.Preview->MouseWheelScroll(-120, false, true);
  EXPECT_NEAR(double(f.Preview->Zoom()), 0.4, 1e-9);
  f.Preview->MouseWheelScroll(-120, false, true);
  f.Preview->MouseWheelScroll(-120, false, true);
  EXPECT_NEAR(double(f.Preview->Zoom()), 0.3, 1e-9);  // the wheel stops at 0.3
  f.Preview->MouseWheelScroll(120, false, true);
  EXPECT_NEAR(double(f.Preview->Zoom()), 0.4, 1e-9);
}

TEST(Preview, WholePageAndPageWidthZoomsFollowTheWindowAndSurviveMinimizing) {
  TPreviewFixture f;
  f.AddPages({{u"a", u""}, {u"b", u""}});
  f.Show();
  TfrxPreviewWorkspace* ws = f.Preview->Workspace();
  const int scrollBar = ::GetSystemMetrics(SM_CXVSCROLL);
  f.Preview->SetZoomMode(zmPageWidth);
  EXPECT_NEAR(double(f.Preview->Zoom()), double(ws->Width() - scrollBar - 26) / 794, 1e-9);
  // A portrait page in a wide window: the height decides.
  f.Preview->SetZoomMode(zmWholePage);
  EXPECT_NEAR(double(f.Preview->Zoom()), double(ws->Height() - 26) / 1123, 1e-9);
  // A landscape page in a tall window: the width decides.
  f.Page->SetOrientation(poLandscape);
  f.Pages.Clear();
  f.Pages.Initialize();
  f.Pages.BeginPass();
  f.Pages.AddSourcePage(f.Page);
  f.AddPage(u"a");
  f.Form.SetBounds(0, 0, 500, 900);
  f.Preview->UpdatePages();
  const TPoint size = f.Pages.GetPageSize(0);
  ASSERT_GT(size.X, size.Y);
  EXPECT_NEAR(double(f.Preview->Zoom()), double(ws->Width() - scrollBar - 26) / size.X, 1e-9);
  // No room at all (a minimized window): the zoom stays and the pages keep their size.
  const Extended zoom = f.Preview->Zoom();
  f.Form.SetBounds(0, 0, 20, 20);
  f.Preview->UpdatePages();
  EXPECT_EQ(f.Preview->Zoom(), zoom);
  EXPECT_GT(ws->PageList().Items(0).Width, 0);
  // Restored, the next layout computes it again.
  f.Form.SetBounds(0, 0, 600, 900);
  f.Preview->UpdatePages();
  EXPECT_NEAR(double(f.Preview->Zoom()), double(ws->Width() - scrollBar - 26) / size.X, 1e-9);
}

TEST(Preview, KeysScrollAndTurnPages) {
  TPreviewFixture f;
  for (int i = 0; i < 6; ++i) f.AddPage(u"p");
  f.Show();
  TfrxPreviewWorkspace* ws = f.Preview->Workspace();
  f.Preview->SetFocus();
  const auto press = [&](WORD key, bool ctrl = false) {
    SetCtrl(ctrl);
    f.Harness.PressKey(f.Preview, key);
    SetCtrl(false);
  };
  ws->SetVertPosition(1000);
  press(VK_DOWN);
  EXPECT_EQ(ws->VertPosition(), 1008);
  press(VK_UP);
  press(VK_UP);
  EXPECT_EQ(ws->VertPosition(), 992);
  press(VK_NEXT);
  EXPECT_EQ(ws->VertPosition(), 1292);
  press(VK_PRIOR);
  EXPECT_EQ(ws->VertPosition(), 992);
  press(VK_END);
  EXPECT_EQ(f.Preview->PageNo(), 6);
  press(VK_HOME);
  EXPECT_EQ(f.Preview->PageNo(), 1);
  press(VK_NEXT, true);
  EXPECT_EQ(f.Preview->PageNo(), 2);
  EXPECT_EQ(ws->VertPosition(), ws->PageList().Items(1).OffsetY - 10);
  press(VK_PRIOR, true);
  EXPECT_EQ(f.Preview->PageNo(), 1);
  // The wheel scrolls 20 pixels a notch, and zooms with Ctrl.
  const int before = ws->VertPosition();
  ::SendMessageW(ws->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(ws->VertPosition(), before + 20);
  f.Preview->SetZoom(1);
  ::SendMessageW(ws->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, 120), 0);
  EXPECT_NEAR(double(f.Preview->Zoom()), 1.1, 1e-9);
  // F3 continues a search only with the find button.
  f.Preview->FindText(u"zz", true, false);
  f.Harness.ClearDialogs();
  f.Report.PreviewOptions().Buttons = f.Report.PreviewOptions().Buttons - TfrxPreviewButtons{pbFind};
  press(VK_F3);
  EXPECT_TRUE(f.Harness.Dialogs().empty());
  f.Report.PreviewOptions().Buttons = f.Report.PreviewOptions().Buttons + TfrxPreviewButtons{pbFind};
  press(VK_F3);
  ASSERT_EQ(f.Harness.Dialogs().size(), 1u);
  EXPECT_EQ(f.Harness.Dialogs()[0].Text, u"Text not found");
}

TEST(Preview, PagesAreLaidOutAsTheyArriveUpToFifty) {
  TPreviewFixture f;
  f.Show();
  int changes = 0;
  struct TCounter : TObject {
    int* Count;
    void Changed(TObject*, int) { ++*Count; }
  } counter;
  counter.Count = &changes;
  f.Preview->OnPageChanged = TfrxPageChangedEvent(&counter, &TCounter::Changed);
  f.Preview->InternalOnProgressStart(&f.Report, ptRunning, 0);
  EXPECT_TRUE(f.Preview->Running());
  // The start cleared the store; the engine registers its page again.
  f.Pages.Initialize();
  f.Pages.BeginPass();
  f.Pages.AddSourcePage(f.Page);
  for (int i = 0; i < 200; ++i) {
    if (i == 50) {
      EXPECT_EQ(f.Preview->Workspace()->PageList().Count(), 50);
      EXPECT_EQ(f.Preview->Thumbnail()->PageList().Count(), 0);
    }
    f.AddPage(u"page " + IntToStr(i + 1));
    f.Preview->InternalOnProgress(&f.Report, ptRunning, i);
  }
  EXPECT_EQ(f.Preview->Workspace()->PageList().Count(), 50);
  const int whileRunning = changes;
  f.Preview->InternalOnProgressStop(&f.Report, ptRunning, 0);
  EXPECT_FALSE(f.Preview->Running());
  EXPECT_EQ(f.Preview->Workspace()->PageList().Count(), 200);
  EXPECT_EQ(f.Preview->Thumbnail()->PageList().Count(), 200);
  EXPECT_EQ(f.Preview->PageNo(), 1);
  EXPECT_GT(changes, whileRunning);
  // The count was told every 5th, 20th or 50th page, as fast as the first page came (which
  // depends on the machine's load), never at every page.
  EXPECT_LE(whileRunning, 200 / 5 + 3);
}

TEST(Preview, PagesArePaintedThroughTheStoreAndFramed) {
  TPreviewFixture f;
  f.AddPages({{u"VELMORA", u"one"}, {u"two", u"VELMORA"}, {u"three", u""}});
  f.Show();
  f.Preview->SetZoom(0.5);
  f.Preview->SetPageNo(1);
  f.Harness.ProcessMessages();
  TfrxPreviewWorkspace* ws = f.Preview->Workspace();
  auto shot = f.Harness.Snapshot(ws);
  for (int index : {0, 1}) {
    const TRect r = ws->PageList().GetPageBounds(index, ws->ClientWidth(), false, ws->Zoom());
    EXPECT_EQ(PixelsOverThePage(f.Pages, ws, *shot, index), 0) << "page " << index;
    // Page 1 is current: framed in the active colour one pixel outside; the others in grey.
    if (index == 0) {
      EXPECT_EQ(At(*shot, r.Left - 1, r.Top + 20), TColor(0x3CC7FF));
      EXPECT_EQ(At(*shot, r.Right, r.Top + 20), TColor(0x3CC7FF));
    } else {
      EXPECT_EQ(At(*shot, r.Left, r.Top + 20), TColor(0x606060));
    }
  }
  EXPECT_EQ(At(*shot, 2, 2), TColor(0x808080));
}

TEST(Preview, ThumbnailsCarryTheirNumbersAndOnlySelectTheirPage) {
  TPreviewFixture f;
  f.AddPages({{u"a", u""}, {u"b", u""}, {u"c", u""}});
  f.Show();
  f.Preview->SetThumbnailVisible(true);
  f.Harness.ProcessMessages();
  TfrxPreviewWorkspace* thumb = f.Preview->Thumbnail();
  ASSERT_EQ(thumb->PageList().Count(), 3);
  auto shot = f.Harness.Snapshot(thumb);
  const TRect second = thumb->PageList().GetPageBounds(1, thumb->ClientWidth(), false, 0.1);
  // " 2 " in white on the background colour at the page's corner.
  int white = 0, back = 0;
  for (int y = second.Top + 1; y < second.Top + 12; ++y)
    for (int x = second.Left + 1; x < second.Left + 16; ++x) {
      white += At(*shot, x, y) == clWhite;
      back += At(*shot, x, y) == TColor(0x808080);
    }
  EXPECT_GT(white, 3);
  EXPECT_GT(back, 20);
  f.Harness.Click(thumb, second.Left + 5, second.Top + 20 - thumb->VertPosition());
  EXPECT_EQ(f.Preview->PageNo(), 2);
  EXPECT_TRUE(ClicksOnly(f.Pages.Events).empty());
}

TEST(Preview, ClicksReachTheStoreAsClickDoubleClickClickAndDragsScroll) {
  TPreviewFixture f;
  f.AddPages({{u"a", u""}, {u"b", u""}});
  f.Show();
  TfrxPreviewWorkspace* ws = f.Preview->Workspace();
  const TRect r = ws->PageList().GetPageBounds(0, ws->ClientWidth(), false, ws->Zoom());
  const int x = r.Left + 50, y = r.Top + 50 - ws->VertPosition();
  for (int i = 0; i < 3; ++i) f.Harness.Click(ws, x, y);
  using E = TDrawnPages::TOver;
  const std::vector<E> expected{{0, meMouseUp}, {0, meClick},   {0, meMouseUp},
                                {0, meDbClick}, {0, meMouseUp}, {0, meClick}};
  EXPECT_EQ(ClicksOnly(f.Pages.Events), expected);
  // Hand-drag: the view moves by the pointer's movement.
  ws->SetVertPosition(200);
  ::SendMessageW(ws->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 300));
  ::SendMessageW(ws->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 260));
  EXPECT_EQ(ws->VertPosition(), 240);
  ::SendMessageW(ws->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, 260));
}

TEST(Preview, SearchFindsEachOccurrenceInTurnThenSaysTextNotFound) {
  TPreviewFixture f;
  f.AddPages({{u"nothing", u""},
              {u"VELMORA one", u"VELMORA two"},
              {u"", u""},
              {u"x VELMORA", u""}});
  f.Show();
  TfrxPreviewWorkspace* ws = f.Preview->Workspace();
  EXPECT_TRUE(f.Preview->FindText(u"velmora", true, false));
  EXPECT_EQ(ws->LastFoundPage(), 1);
  const TRect first = TextSearch().FoundRect;
  // The text records carry their bounds: the first memo starts at x = 40 page pixels.
  EXPECT_NEAR(first.Left, 40, 2);
  EXPECT_GT(first.Right, first.Left);
  f.Preview->FindNext();
  EXPECT_EQ(ws->LastFoundPage(), 1);
  EXPECT_GT(TextSearch().FoundRect.Left, first.Right);
  f.Preview->FindNext();
  EXPECT_EQ(ws->LastFoundPage(), 3);
  EXPECT_TRUE(f.Preview->FindTextFound());
  EXPECT_TRUE(f.Harness.Dialogs().empty());
  f.Preview->FindNext();
  EXPECT_FALSE(f.Preview->FindTextFound());
  ASSERT_EQ(f.Harness.Dialogs().size(), 1u);
  EXPECT_EQ(f.Harness.Dialogs()[0].Text, u"Text not found");
  // Case-sensitive lower case finds nothing; from the beginning starts at page 1 from any page.
  EXPECT_FALSE(f.Preview->FindText(u"velmora", true, true));
  f.Preview->SetPageNo(4);
  EXPECT_TRUE(f.Preview->FindText(u"VELMORA", true, true));
  EXPECT_EQ(ws->LastFoundPage(), 1);
  // An empty text matches nothing.
  EXPECT_FALSE(f.Preview->FindText(u"", true, false));
}

TEST(Preview, APreparedReportSavedAndLoadedBackShowsPageOne) {
  TScratchDir scratch;  // outlives the store, which holds a file it saved until it opens another
  TPreviewFixture f;
  f.AddPages({{u"a", u""}, {u"b", u""}, {u"c", u""}});
  f.Show();
  f.Preview->SetPageNo(3);
  const String file = scratch / u"preview_saved.fp3";
  f.Preview->SaveToFile(file);
  EXPECT_FALSE(f.Preview->Locked());
  EXPECT_FALSE(f.Preview->MessagePanel()->Visible());
  f.Pages.Clear();
  f.Preview->LoadFromFile(file);
  EXPECT_EQ(f.Preview->PageCount(), 3);
  EXPECT_EQ(f.Preview->PageNo(), 1);
  EXPECT_FALSE(f.Preview->Locked());
  // A missing file raises nothing and still resets the page.
  f.Preview->SetPageNo(2);
  f.Preview->LoadFromFile(scratch / u"no such file.fp3");
  EXPECT_EQ(f.Preview->PageNo(), f.Preview->PageCount() > 0 ? 1 : 0);
  EXPECT_FALSE(f.Preview->Locked());
}

// A prepared report of the old format (a declaration of version 1.0 without "standalone") held
// memo texts as UTF-8 bytes in 8-bit characters. Opened in the preview it shows a static text of
// its source page and a text on its page as written, and saved and opened again it still does.
TEST(Preview, AnOldFormatReportShowsItsTextsOpenedAndOpenedAgainAfterASave) {
  TScratchDir scratch;  // outlives the store, which holds a file it saved until it opens another
  TPreviewFixture f;
  f.Show();
  const String old = scratch / u"old.fp3";
  {
    const std::string text =
        R"(<?xml version="1.0" encoding="utf-8"?><preparedreport><previewpages><page0><b1 t="0"><m1/><m2 u="N)"
        "\xC2\xB0"
        R"("/></b1></page0></previewpages><sourcepages><TfrxReportPage PaperWidth="210" PaperHeight="297"><TfrxReportTitle Name="ReportTitle1" Height="30"><TfrxMemoView Name="Memo1" Width="200" Height="20" Text="Pr)"
        "\xC3\xA9nom"
        R"("/><TfrxMemoView Name="Memo2" Left="300" Width="200" Height="20"/></TfrxReportTitle></TfrxReportPage></sourcepages><dictionary><b1 name="Page0.ReportTitle1"/><m1 name="Page0.Memo1"/><m2 name="Page0.Memo2"/></dictionary></preparedreport>)";
    TFileStream out(old, fmCreate);
    out.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  }
  const String saved = scratch / u"saved.fp3";
  for (const String& file : {old, saved}) {
    SCOPED_TRACE(StringToUtf8(ExtractFileName(file)));
    f.Preview->LoadFromFile(file);
    ASSERT_EQ(f.Preview->PageCount(), 1);
    EXPECT_TRUE(f.Preview->FindText(u"Pr\u00E9nom", true, true));
    EXPECT_TRUE(f.Preview->FindText(u"N\u00B0", true, true));
    if (file == old) f.Preview->SaveToFile(saved);
  }
  EXPECT_FALSE(f.Preview->Locked());
}

// After a Find, the report that the preview's Open brings shows no frame of the text found in
// the one before: the frame goes with the report it belongs to.
TEST(Preview, AReportOpenedAfterAFindShowsNoFrameOfTheTextFoundBefore) {
  TScratchDir scratch;  // outlives the store (a file it opens is read whole and let go at once)
  TPreviewFixture f;
  f.AddPages({{u"x VELMORA", u""}});
  std::unique_ptr<TfrxPreviewWindow> window = f.ShowPreviewWindow(800, 600);
  auto* preview = dynamic_cast<TfrxPreview*>(window->Preview());
  ASSERT_NE(preview, nullptr);
  const String other = scratch / u"other.fp3";
  {
    const std::string text =
        R"(<?xml version="1.0" encoding="utf-8" standalone="no"?><preparedreport><previewpages><page0><b1 t="0"><m1/></b1></page0></previewpages><sourcepages><TfrxReportPage PaperWidth="210" PaperHeight="297"><TfrxReportTitle Name="ReportTitle1" Height="30"><TfrxMemoView Name="Memo1" Left="300" Width="200" Height="20" Text="other"/></TfrxReportTitle></TfrxReportPage></sourcepages><dictionary><b1 name="Page0.ReportTitle1"/><m1 name="Page0.Memo1"/></dictionary></preparedreport>)";
    TFileStream out(other, fmCreate);
    out.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  }
  ClickWithMouse(preview);
  f.Harness.WhenModal<TfrxSearchDialog>([](TfrxSearchDialog& d) {
    d.TextE->SetText(u"VELMORA");
    d.OkB->Click();
  });
  PressWithKeyboard({VK_CONTROL, 'F'});
  f.Harness.Check();
  ASSERT_TRUE(preview->FindTextFound());

  f.Harness.AnswerFileDialog(true, other);
  PressWithKeyboard({VK_CONTROL, 'O'});
  f.Harness.Check();
  ASSERT_EQ(preview->PageCount(), 1);
  EXPECT_FALSE(preview->FindTextFound());
  // The page on screen is the opened page as the store draws it, with nothing over it.
  TfrxPreviewWorkspace* ws = preview->Workspace();
  ASSERT_EQ(ws->VertPosition(), 0);
  EXPECT_EQ(PixelsOverThePage(f.Pages, ws, *f.Harness.Snapshot(ws), 0), 0);
}

TEST(Preview, TheOutlineBecomesNodesThatGoToTheirPlace) {
  TPreviewFixture f;
  f.AddPage(u"a");
  TfrxCustomOutline* outline = f.Pages.Outline();
  outline->AddItem(u"Chapter 1", 0);
  outline->LevelUp();
  f.AddPage(u"b");
  f.AddPage(u"c");
  outline->AddItem(u"Chapter 2", 200);
  outline->AddItem(u"Section 2.1", 300);
  outline->LevelUp();
  outline->LevelUp();
  f.Report.PreviewOptions().OutlineVisible = true;
  f.Report.PreviewOptions().OutlineExpand = false;
  f.Show();
  TTreeView* tree = f.Preview->OutlineTree();
  EXPECT_TRUE(tree->Visible());
  EXPECT_TRUE(f.Preview->Splitter()->Visible());
  ASSERT_EQ(tree->RootCount(), 2);
  TTreeNode* second = tree->Root(1);
  EXPECT_EQ(second->Text(), u"Chapter 2");
  EXPECT_EQ(second->ImageIndex(), 3);
  EXPECT_EQ(second->StateIndex(), 200);
  ASSERT_EQ(second->Count(), 1);
  EXPECT_FALSE(second->Expanded());
  // Clicking a node goes to its page and place.
  const TRect r = second->DisplayRect(true);
  const LPARAM at = MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  ::PostMessageW(tree->Handle(), WM_LBUTTONUP, 0, at);
  ::SendMessageW(tree->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  f.Harness.ProcessMessages();
  TfrxPreviewWorkspace* ws = f.Preview->Workspace();
  EXPECT_EQ(f.Preview->PageNo(), 3);
  const int pageTop = ws->PageList().Items(2).OffsetY;
  EXPECT_EQ(ws->VertPosition(),
            pageTop + int(Round((f.Page->TopMargin * 3.77953 + 200) * ws->Zoom())) - 10);
  // The outline menu's "Expand all" opens the whole tree.
  TPopupTrackerOverride tracker([](HMENU menu, int, int) { return FindMenuCommand(menu, u"Expand all"); });
  const TPoint screen = tree->ClientToScreen({5, 5});
  ::SendMessageW(tree->Handle(), WM_CONTEXTMENU, 0, MAKELPARAM(screen.X, screen.Y));
  EXPECT_TRUE(second->Expanded());
  // With the report's OutlineExpand the tree opens whole.
  f.Report.PreviewOptions().OutlineExpand = true;
  f.Preview->UpdateOutline();
  ASSERT_EQ(tree->RootCount(), 2);
  EXPECT_TRUE(tree->Root(1)->Expanded());
  // Showing the thumbnails hides the outline; the splitter stays for them.
  f.Preview->SetThumbnailVisible(true);
  EXPECT_FALSE(tree->Visible());
  EXPECT_TRUE(f.Preview->Splitter()->Visible());
  f.Preview->SetThumbnailVisible(false);
  EXPECT_FALSE(f.Preview->Splitter()->Visible());
}

TEST(Preview, AnOutlineItemThatADamagedFileKeepsOnNoPageLeadsNowhere) {
  const struct {
    const char* Page;  // of the item, as the file holds it
    int PageNo;        // after a click on the item with the preview on page 2
  } cases[] = {{"2147483647", 2}, {"7", 2}, {"0", 1}};
  // Three pages and one outline item for each case.
  std::string prepared =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><preparedreport><previewpages><page0/><page0/>"
      "<page0/></previewpages><outline>";
  for (const auto& c : cases)
    prepared += "<item text=\"" + std::string(c.Page) + "\" page=\"" + c.Page + "\" top=\"0\"/>";
  prepared += "</outline><sourcepages><TfrxReportPage/></sourcepages><dictionary/></preparedreport>";
  TPreviewFixture f;
  f.Report.PreviewOptions().OutlineVisible = true;
  f.Show();
  TBytesStream stream(Bytes(prepared.begin(), prepared.end()));
  f.Preview->LoadFromStream(stream);
  ASSERT_EQ(f.Preview->PageCount(), 3);
  TTreeView* tree = f.Preview->OutlineTree();
  ASSERT_EQ(tree->RootCount(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].Page);
    f.Preview->SetPageNo(2);
    const TRect r = tree->Root(i)->DisplayRect(true);
    const LPARAM at = MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    ::PostMessageW(tree->Handle(), WM_LBUTTONUP, 0, at);
    ::SendMessageW(tree->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    f.Harness.ProcessMessages();
    EXPECT_EQ(f.Preview->PageNo(), cases[i].PageNo);
  }
}

TEST(Preview, TheFindDialogRemembersTheConfirmedTextAndF3AfterACancelFindsNothing) {
  TPreviewFixture f;
  // No search before this one in the process.
  LastSearchText().clear();
  TextSearch() = TfrxTextSearch{};
  f.AddPages({{u"a", u""}, {u"b VELMORA", u""}});
  f.Show();
  const auto inDialog = [&](std::function<void(TfrxSearchDialog&)> action) {
    f.Harness.WhenModal<TfrxSearchDialog>(std::move(action));
  };
  inDialog([](TfrxSearchDialog& d) {
    EXPECT_EQ(d.Caption(), u"Find Text");
    EXPECT_EQ(d.TopCB->Caption(), u"Search from beginning");
    d.TextE->SetText(u"VELMORA");
    d.CancelB->Click();
  });
  f.Preview->Find();
  f.Harness.Check();
  EXPECT_FALSE(f.Preview->FindTextFound());
  EXPECT_EQ(LastSearchText(), u"");
  f.Preview->FindNext();  // the cancelled search left no text: nothing is found
  ASSERT_EQ(f.Harness.Dialogs().size(), 1u);
  EXPECT_EQ(f.Harness.Dialogs()[0].Text, u"Text not found");

  f.Preview->SetPageNo(2);
  inDialog([](TfrxSearchDialog& d) {
    d.TextE->SetText(u"velmora");
    d.TopCB->SetChecked(true);
    d.OkB->Click();
  });
  f.Preview->Find();
  f.Harness.Check();
  EXPECT_TRUE(f.Preview->FindTextFound());
  EXPECT_EQ(f.Preview->Workspace()->LastFoundPage(), 1);
  EXPECT_EQ(LastSearchText(), u"velmora");
  // Reopened: the confirmed text, focused and selected; a cancel keeps it remembered.
  inDialog([](TfrxSearchDialog& d) {
    EXPECT_EQ(d.TextE->Text(), u"velmora");
    // The text is the dialog's focused control (the window itself need not be in front).
    EXPECT_EQ(d.ActiveControl(), d.TextE);
    DWORD start = 1, end = 0;
    ::SendMessageW(d.TextE->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 7u);
    d.TextE->SetText(u"other");
    d.CancelB->Click();
  });
  f.Preview->Find();
  f.Harness.Check();
  EXPECT_EQ(LastSearchText(), u"velmora");
}

namespace {

// A printer list without a single printer.
class TNoPrinters : public TfrxPrinterList {
 public:
  bool HasPhysicalPrinters() const override { return false; }
  TfrxCustomPrinter* Printer() override { return nullptr; }
  int IndexOf(const String&) const override { return -1; }
  int PrinterIndex() const override { return -1; }
  void SetPrinterIndex(int) override {}
  const TStrings& Printers() const override { return FNames; }

 private:
  TStringList FNames;
};

}  // namespace

TEST(Preview, PrintingWithoutPrintersIsRefusedAndLeavesThePreviewUnlocked) {
  TPreviewFixture f;
  f.AddPages({{u"a", u""}, {u"b", u""}});
  f.Show();
  f.Preview->SetPageNo(2);
  TNoPrinters printers;
  TScopedValue<std::function<TfrxPrinterList&()>> hook(OutputServices().Printers,
                                                       [&]() -> TfrxPrinterList& { return printers; });
  f.Preview->Print();
  ASSERT_EQ(f.Harness.Dialogs().size(), 1u);
  EXPECT_EQ(f.Harness.Dialogs()[0].Text, u"No printers installed on your system");
  EXPECT_EQ(f.Pages.FCurPreviewPage, 2);
  EXPECT_FALSE(f.Preview->Locked());
  EXPECT_FALSE(f.Preview->Workspace()->Locked());
}

TEST(PreviewTabs, ASecondTabShowsTheStripAndClosingItRestoresTheFirst) {
  TPreviewFixture f;
  for (int i = 0; i < 5; ++i) f.AddPage(u"p");
  f.Show();
  TTabControl* tabs = f.Preview->Tabs();
  EXPECT_FALSE(tabs->Visible());
  EXPECT_FALSE(f.Preview->HasVisibleTabs());
  f.Preview->SetZoom(0.5);
  f.Preview->SetPageNo(4);
  const int top = f.Preview->Workspace()->VertPosition();
  // A detail page: the report gets a new store, owned by the new tab.
  auto* detail = new TDrawnPages(&f.Report);
  f.Report.SetPreviewPages(detail);
  f.Preview->AddPreviewTab(&f.Report, u"detail", u"Detail", true, f.Page);
  EXPECT_TRUE(tabs->Visible());
  EXPECT_TRUE(f.Preview->HasVisibleTabs());
  EXPECT_EQ(tabs->TabIndex(), 1);
  EXPECT_EQ(f.Preview->PreviewPages(), detail);
  EXPECT_TRUE(f.Preview->HasTab(u"detail"));
  EXPECT_EQ(f.Preview->PageNo(), 0);  // the new store is empty
  f.Form.Repaint();
  f.Harness.ProcessMessages();
  // The first tab's glyph does nothing.
  const TRect first = tabs->TabRect(0);
  tabs->SetTabIndex(0);
  ::SendMessageW(tabs->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(first.Left + 12, 10));
  EXPECT_EQ(tabs->Tabs()->Count(), 2);
  // The second tab's glyph closes it: tab 1 comes back with its page, zoom and position.
  tabs->SetTabIndex(1);
  const TRect second = tabs->TabRect(1);
  ::SendMessageW(tabs->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(second.Left + 12, 10));
  EXPECT_EQ(tabs->Tabs()->Count(), 1);
  EXPECT_FALSE(tabs->Visible());
  EXPECT_EQ(f.Preview->PreviewPages(), &f.Pages);
  EXPECT_EQ(f.Report.PreviewPages(), &f.Pages);
  EXPECT_EQ(f.Preview->PageNo(), 4);
  EXPECT_EQ(f.Preview->Zoom(), Extended(0.5));
  EXPECT_EQ(f.Preview->Workspace()->VertPosition(), top);
}

TEST(PreviewTabs, AClosedDetailReportTabFreesItsReport) {
  TPreviewFixture f;
  f.AddPage(u"p");
  f.Show();
  struct TWatcher : TComponent {
    using TComponent::TComponent;
    bool Freed = false;
    void Notification(TComponent*, TOperation operation) override { Freed |= operation == opRemove; }
  } watcher(nullptr);
  auto* detail = new TfrxReport(f.Preview);
  detail->FreeNotification(&watcher);
  f.Preview->AddPreviewTab(detail, u"link", u"", true, nullptr);
  EXPECT_TRUE(f.Preview->HasTab(detail));
  // A tab left without a page number shows page 1 when it comes back.
  f.Preview->TabItems()->Items(0).PageNo = 0;
  f.Preview->RemoveTab(1);
  EXPECT_EQ(f.Preview->PageNo(), 1);
  EXPECT_TRUE(watcher.Freed);
  EXPECT_EQ(f.Preview->PreviewPages(), &f.Pages);
}

TEST(Preview, ARightToLeftPreviewMirrorsItsChildrenAndItsPages) {
  TPreviewFixture f;
  f.AddPages({{u"a", u""}});
  f.Preview->SetBiDiMode(bdRightToLeft);
  f.Report.PreviewOptions().RTLPreview = true;
  f.Show();
  EXPECT_EQ(f.Preview->Thumbnail()->Align(), alRight);
  EXPECT_EQ(f.Preview->OutlineTree()->Align(), alRight);
  TfrxPreviewWorkspace* ws = f.Preview->Workspace();
  EXPECT_TRUE(ws->RTLLanguage());
  const TfrxPageItem& item = ws->PageList().Items(0);
  EXPECT_EQ(ws->PageList().GetPageBounds(0, ws->ClientWidth(), true, ws->Zoom()).Left,
            ws->ClientWidth() - item.Width - item.OffsetX);
}

TEST(Preview, ASingleBorderIsAClientEdgeAndNoneIsNone) {
  TPreviewFixture f;
  f.AddPages({{u"a", u""}});
  f.Show();
  const auto edged = [&] {
    return (::GetWindowLongPtrW(f.Preview->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
  };
  EXPECT_EQ(f.Preview->BorderStyle(), bsSingle);
  EXPECT_TRUE(edged());
  const int width = f.Preview->ClientWidth();
  f.Preview->SetBorderStyle(bsNone);
  EXPECT_FALSE(edged());
  EXPECT_GT(f.Preview->ClientWidth(), width);
  EXPECT_EQ(f.Preview->PageCount(), 1);  // made again, it still shows the report
  f.Preview->SetBorderStyle(bsSingle);
  EXPECT_TRUE(edged());
}

TEST(Preview, EditAndTheTemplateHandTheDesignerCopiesAndChangeNoPage) {
  TPreviewFixture f;
  f.AddPages({{u"first", u"memo"}, {u"second", u""}});
  f.Show();
  f.Preview->SetPageNo(1);
  f.Preview->Edit();
  f.Preview->DesignTemplate();
  EXPECT_EQ(f.Preview->PageCount(), 2);
  EXPECT_FALSE(f.Preview->Locked());
  bool found = false;
  for (TfrxComponent* obj : f.Pages.GetPage(0)->AllObjects())
    if (auto* memo = dynamic_cast<TfrxMemoView*>(obj)) found |= memo->Text().find(u"first") == 0;
  EXPECT_TRUE(found);
}
