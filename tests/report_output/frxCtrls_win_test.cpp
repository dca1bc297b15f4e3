// The flat scroll window on its window's scroll bars, and the tool-bar panel's alignment.
#include "report_output/frxCtrls_win.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include "base/colors.h"
#include "ui/forms.h"
#include "ui/harness.h"
#include "ui/stdctrls.h"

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

namespace {

// A form with a button to take the focus and a flat box of three items.
struct TComboFixture {
  TComboFixture() {
    Form.SetBounds(0, 0, 300, 200);
    Button = new TButton(&Form);
    Button->SetParent(&Form);
    Button->SetBounds(150, 10, 75, 25);
    Box = new TfrxComboBox(&Form);
    Box->SetParent(&Form);
    Box->SetBounds(10, 10, 80, 21);
    for (const char16_t* item : {u"25%", u"50%", u"100%"}) Box->Items()->Add(item);
    Form.Show();
    Button->SetFocus();
    Harness.ProcessMessages();
  }
  // What the screen shows of the box now, without painting it again.
  TColor ScreenPixel(int x, int y) {
    HDC dc = ::GetDC(Box->Handle());
    const COLORREF pixel = ::GetPixel(dc, x, y);
    ::ReleaseDC(Box->Handle(), dc);
    return static_cast<TColor>(pixel);
  }

  TUiHarness Harness;
  TForm Form{nullptr};
  TButton* Button;
  TfrxComboBox* Box;
};

RECT WindowBounds(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return r;
}

}  // namespace

TEST(FlatComboBox, AnEditableOwnerDrawnBoxWithAFlatButton) {
  TComboFixture f;
  TfrxComboBox* box = f.Box;
  const LONG_PTR style = ::GetWindowLongPtrW(box->Handle(), GWL_STYLE);
  EXPECT_EQ(style & 3, CBS_DROPDOWN);
  EXPECT_NE(style & CBS_OWNERDRAWFIXED, 0);
  f.Harness.ProcessMessages();
  box->SetText(u"75%");
  EXPECT_EQ(box->Text(), u"75%");
  EXPECT_TRUE(::GetUpdateRect(box->Handle(), nullptr, FALSE));  // a new text paints the box again
  box->SetReadOnly(true);
  HWND edit = box->EditHandle();
  ASSERT_NE(edit, nullptr);
  EXPECT_NE(::GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY, 0);
  // The edit sits between the border and the button: from (3, 3), 80 - 11 - 8 wide.
  RECT r = WindowBounds(edit);
  POINT origin{r.left, r.top};
  ::ScreenToClient(box->Handle(), &origin);
  EXPECT_EQ(origin.x, 3);
  EXPECT_EQ(origin.y, 3);
  EXPECT_EQ(r.right - r.left, 80 - 11 - 8);
  // and follows the box's width.
  box->SetBounds(10, 10, 100, 21);
  r = WindowBounds(edit);
  EXPECT_EQ(r.right - r.left, 100 - 11 - 8);
  box->SetBounds(10, 10, 80, 21);
  // Room for an item picture moves the edit right.
  box->SetEditOffset(16);
  r = WindowBounds(edit);
  origin = {r.left, r.top};
  ::ScreenToClient(box->Handle(), &origin);
  EXPECT_EQ(origin.x, 16 + 3);
  EXPECT_EQ(r.right - r.left, 80 - 11 - 16 - 8);
  box->SetEditOffset(0);
  // Focused, it is hot: a highlighted border; the arrow in the button-text colour.
  box->SetFocus();
  auto shot = f.Harness.Snapshot(&f.Form);
  EXPECT_EQ(shot->Canvas()->Pixels(10, 20), ColorToRGB(clHighlight));
  const int arrowX = 11 / 2 + 80 - 11 - 4 + 10;
  const int arrowY = (21 - 4) / 2 + 1 + 10;
  EXPECT_EQ(shot->Canvas()->Pixels(arrowX + 2, arrowY), ColorToRGB(clBtnText));
}

TEST(FlatComboBox, TheOpenListIsTheListWidthAndDropDownHeight) {
  TComboFixture f;
  TfrxComboBox* box = f.Box;
  box->SetListWidth(150);
  struct TCase {
    int Items;
    int Count;
  } cases[] = {{3, 3}, {12, 8}};
  for (const TCase& c : cases) {
    while (box->Items()->Count() < c.Items) box->Items()->Add(u"item");
    box->SetDroppedDown(true);
    HWND list = box->ListHandle();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(::IsWindowVisible(list));
    const RECT r = WindowBounds(list);
    EXPECT_EQ(r.right - r.left, 150) << c.Items;
    EXPECT_EQ(r.bottom - r.top, box->ItemHeight() * c.Count + 2) << c.Items;
    EXPECT_EQ(box->ListHeight(), box->ItemHeight() * c.Count + 2) << c.Items;
    box->SetDroppedDown(false);
  }
  // Without a list width the list is as wide as the box.
  box->SetListWidth(0);
  box->SetDroppedDown(true);
  const RECT r = WindowBounds(box->ListHandle());
  EXPECT_EQ(r.right - r.left, 80);
  box->SetDroppedDown(false);
}

TEST(FlatComboBox, FocusPointerAndCloseUpRedrawTheBoxAtOnce) {
  TComboFixture f;
  TfrxComboBox* box = f.Box;
  const int buttonX = 80 - 5;
  ASSERT_EQ(f.ScreenPixel(0, 10), ColorToRGB(clBtnFace));
  ASSERT_EQ(f.ScreenPixel(buttonX, 3), ColorToRGB(clBtnFace));
  // No message is handled between the change and the look: the box draws itself at once.
  ::SetFocus(box->EditHandle());
  EXPECT_EQ(f.ScreenPixel(0, 10), ColorToRGB(clHighlight));
  EXPECT_EQ(f.ScreenPixel(buttonX, 3), MixColors(clHighlight, clWindow, 30));
  ::SetFocus(f.Button->Handle());
  EXPECT_EQ(f.ScreenPixel(0, 10), ColorToRGB(clBtnFace));
  EXPECT_EQ(f.ScreenPixel(buttonX, 3), ColorToRGB(clBtnFace));
  // The pointer coming in and going out.
  box->Perform(CM_MOUSEENTER);
  EXPECT_EQ(f.ScreenPixel(0, 10), ColorToRGB(clHighlight));
  box->Perform(CM_MOUSELEAVE);
  EXPECT_EQ(f.ScreenPixel(0, 10), ColorToRGB(clBtnFace));
  box->SetDroppedDown(true);
  f.Harness.ProcessMessages();
  box->SetDroppedDown(false);
  EXPECT_EQ(f.ScreenPixel(buttonX, 3), MixColors(clHighlight, clWindow, 30));
}

TEST(FlatComboBox, AFontChangeSetsTheItemHeightFromTheFont) {
  TComboFixture f;
  TfrxComboBox* box = f.Box;
  EXPECT_EQ(box->ItemHeight(), FontPixelHeight(box->Font()));
  const int before = box->ItemHeight();
  box->Font()->SetSize(20);
  const int after = FontPixelHeight(box->Font());
  EXPECT_GT(after, before);
  EXPECT_EQ(box->ItemHeight(), after);
  EXPECT_EQ(::SendMessageW(box->Handle(), CB_GETITEMHEIGHT, 0, 0), after);
  // The window was made again with its list and edit taken over again.
  box->SetDroppedDown(true);
  const RECT r = WindowBounds(box->ListHandle());
  EXPECT_EQ(r.bottom - r.top, after * 3 + 2);
  box->SetDroppedDown(false);
}
