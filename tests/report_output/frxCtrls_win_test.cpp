// The flat scroll window on its window's scroll bars, and the tool-bar panel's alignment.
#include "report_output/frxCtrls_win.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include "base/colors.h"
#include "ui/forms.h"
#include "ui/harness.h"

namespace {

class TRecordingScrollWin : public TfrxScrollWin {
 public:
  using TfrxScrollWin::TfrxScrollWin;
  int HorzChanges = 0;
  int VertChanges = 0;

 protected:
  void HorzPositionChanged() override { ++HorzChanges; }
  void VertPositionChanged() override { ++VertChanges; }
};

SCROLLINFO BarInfo(HWND window, int bar) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ::FlatSB_GetScrollInfo(window, bar, &info);
  return info;
}

}  // namespace

TEST(FlatScrollWindow, PositionsAreClampedAndShownOnTheBars) {
  TUiHarness harness;
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  auto* win = new TRecordingScrollWin(&form);
  win->SetParent(&form);
  win->SetBounds(0, 0, 300, 200);
  form.Show();
  win->SetHorzRange(500);
  win->SetHorzPage(200);
  win->SetHorzPosition(10000);
  EXPECT_EQ(win->HorzPosition(), 300);
  EXPECT_EQ(win->HorzChanges, 1);
  win->SetHorzPosition(300);  // no change, no notification
  EXPECT_EQ(win->HorzChanges, 1);
  SCROLLINFO info = BarInfo(win->Handle(), SB_HORZ);
  EXPECT_EQ(info.nMax, 500);
  EXPECT_EQ(info.nPage, 200u);
  EXPECT_EQ(info.nPos, 300);
  // Unchanged values are not written again; values changed on the bar behind the window's back
  // are.
  SCROLLINFO other{};
  other.cbSize = sizeof other;
  other.fMask = SIF_RANGE;
  other.nMax = 77;
  ::FlatSB_SetScrollInfo(win->Handle(), SB_HORZ, &other, FALSE);
  win->SetHorzRange(500);
  EXPECT_EQ(BarInfo(win->Handle(), SB_HORZ).nMax, 500);
  // A page larger than the range: position 0 and a bar maximum of 0.
  win->SetVertPage(800);
  win->SetVertRange(500);
  win->SetVertPosition(50);
  EXPECT_EQ(win->VertPosition(), 0);
  EXPECT_EQ(win->VertChanges, 0);
  EXPECT_EQ(BarInfo(win->Handle(), SB_VERT).nMax, 0);
  // The bar's own notifications move the position by the steps.
  win->SetSmallChange(8);
  win->SetLargeChange(100);
  ::SendMessageW(win->Handle(), WM_HSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(win->HorzPosition(), 200);
  ::SendMessageW(win->Handle(), WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(win->HorzPosition(), 208);
  ::SendMessageW(win->Handle(), WM_HSCROLL, SB_TOP, 0);
  EXPECT_EQ(win->HorzPosition(), 0);
  ::SendMessageW(win->Handle(), WM_HSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(win->HorzPosition(), 300);
  EXPECT_EQ(::SendMessageW(win->Handle(), WM_GETDLGCODE, 0, 0),
            DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS);
}

TEST(ToolBarPanel, AlignsAcrossTheBarItsPanelStandsIn) {
  TForm form(nullptr);
  auto* vertical = new TPanel(&form);
  vertical->SetParent(&form);
  vertical->SetAlign(alLeft);
  auto* inner = new TPanel(&form);
  inner->SetParent(vertical);
  auto* stacked = new TfrxTBPanel(&form);
  stacked->SetParent(inner);
  EXPECT_EQ(stacked->Align(), alTop);
  auto* horizontal = new TPanel(&form);
  horizontal->SetParent(&form);
  horizontal->SetAlign(alTop);
  auto* row = new TPanel(&form);
  row->SetParent(horizontal);
  auto* side = new TfrxTBPanel(&form);
  side->SetParent(row);
  EXPECT_EQ(side->Align(), alLeft);
  // On anything but a panel it keeps its alignment.
  auto* kept = new TfrxTBPanel(&form);
  kept->SetAlign(alRight);
  kept->SetParent(&form);
  EXPECT_EQ(kept->Align(), alRight);
}

TEST(FlatComboBox, AnEditableOwnerDrawnBoxWithAFlatButton) {
  TUiHarness harness;
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* box = new TfrxComboBox(&form);
  box->SetParent(&form);
  box->SetBounds(10, 10, 80, 21);
  box->SetListWidth(150);
  for (const char16_t* item : {u"25%", u"50%", u"100%"}) box->Items()->Add(item);
  form.Show();
  const LONG_PTR style = ::GetWindowLongPtrW(box->Handle(), GWL_STYLE);
  EXPECT_EQ(style & 3, CBS_DROPDOWN);
  EXPECT_NE(style & CBS_OWNERDRAWFIXED, 0);
  EXPECT_EQ(::SendMessageW(box->Handle(), CB_GETDROPPEDWIDTH, 0, 0), 150);
  EXPECT_EQ(box->ListHeight(), box->ItemHeight() * 3 + 2);
  box->SetText(u"75%");
  EXPECT_EQ(box->Text(), u"75%");
  box->SetReadOnly(true);
  HWND edit = ::FindWindowExW(box->Handle(), nullptr, L"Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  EXPECT_NE(::GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY, 0);
  // The form's only control has the focus, so it is hot: a highlighted border; the arrow in the
  // button-text colour.
  auto shot = harness.Snapshot(&form);
  EXPECT_EQ(shot->Canvas()->Pixels(10, 20), ColorToRGB(clHighlight));
  const int arrowX = 11 / 2 + 80 - 11 - 4 + 10;
  const int arrowY = (21 - 4) / 2 + 1 + 10;
  EXPECT_EQ(shot->Canvas()->Pixels(arrowX + 2, arrowY), ColorToRGB(clBtnText));
}
